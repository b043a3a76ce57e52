-- Totals of the active customers
select c.id, c.name as customer, sum(o.amount) as total, count(*) as orders
from customers as c inner join orders as o on o.customer_id = c.id
where c.active = 1 and o.amount > 0
group by c.id, c.name having sum(o.amount) > 100
order by total desc;

delete from audit_log where action = 'cleanup';

update customers set active = 0 where last_order < '2020-01-01';
