-- Orders of the last month, with their customers

SELECT o.id,
       o.placed_at,
       c.name,
       c.email,
       sum(l.quantity*l.price) AS total
FROM orders o
JOIN customers c ON c.id=o.customer_id
LEFT JOIN order_lines l ON l.order_id=o.id
WHERE o.placed_at>=CURRENT_DATE-30
  AND c.active=1
GROUP BY o.id,
         o.placed_at,
         c.name,
         c.email
HAVING sum(l.quantity*l.price)>100
ORDER BY total DESC;


INSERT INTO audit_log (event, created_at)
VALUES ('report', CURRENT_TIMESTAMP);


UPDATE customers
SET active=0
WHERE id in
    (SELECT customer_id
     FROM orders
     GROUP BY customer_id
     HAVING max(placed_at)<'2020-01-01');