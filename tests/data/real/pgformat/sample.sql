-- Orders of the last month, with their customers
select o.id, o.placed_at, c.name as customer, sum(l.quantity * l.price) as total
from orders o join customers c on c.id = o.customer_id
left join order_lines l on l.order_id = o.id
where o.placed_at >= now() - interval '1 month' and c.active
group by o.id, o.placed_at, c.name having sum(l.quantity * l.price) > 100 order by total desc limit 20;

insert into audit_log (table_name, action, changed_at) values ('orders', 'cleanup', current_timestamp);

create or replace function order_total(order_id integer) returns numeric as $$
declare result numeric;
begin
select sum(quantity * price) into result from order_lines where order_lines.order_id = order_total.order_id;
return coalesce(result, 0);
end;
$$ language plpgsql;

update customers set active = false where last_seen < now() - interval '2 years' returning id, name;
