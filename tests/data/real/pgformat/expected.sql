-- Orders of the last month, with their customers
SELECT
    o.id,
    o.placed_at,
    c.name AS customer,
    sum(l.quantity * l.price) AS total
FROM
    orders o
    JOIN customers c ON c.id = o.customer_id
    LEFT JOIN order_lines l ON l.order_id = o.id
WHERE
    o.placed_at >= now() - interval '1 month'
    AND c.active
GROUP BY
    o.id,
    o.placed_at,
    c.name
HAVING
    sum(l.quantity * l.price) > 100
ORDER BY
    total DESC
LIMIT 20;

INSERT INTO audit_log (table_name, action, changed_at)
    VALUES ('orders', 'cleanup', CURRENT_TIMESTAMP);

CREATE OR REPLACE FUNCTION order_total (order_id integer)
    RETURNS numeric
    AS $$
DECLARE
    result numeric;
BEGIN
    SELECT
        sum(quantity * price) INTO result
    FROM
        order_lines
    WHERE
        order_lines.order_id = order_total.order_id;
    RETURN coalesce(result, 0);
END;
$$
LANGUAGE plpgsql;

UPDATE
    customers
SET
    active = FALSE
WHERE
    last_seen < now() - interval '2 years'
RETURNING
    id,
    name;

