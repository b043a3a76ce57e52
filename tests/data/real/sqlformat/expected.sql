-- Orders of the last month, with their customers
select o.id, o.placed_at, c.name, c.email, sum(l.quantity*l.price) as total from orders o join customers c on c.id=o.customer_id left join order_lines l on l.order_id=o.id where o.placed_at>=current_date-30 and c.active=1 group by o.id, o.placed_at, c.name, c.email having sum(l.quantity*l.price)>100 order by total desc;
insert into audit_log (event, created_at) values ('report', current_timestamp);
update customers set active=0 where id in (select customer_id from orders group by customer_id having max(placed_at)<'2020-01-01');