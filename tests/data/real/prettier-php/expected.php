<?php
// Totals of the shop's orders
namespace Shop;

class Orders
{
    private array $totals;
    public function __construct(array $totals)
    {
        $this->totals = $totals;
    }
    public function sum(): float
    {
        $s = 0;
        foreach ($this->totals as $t) {
            $s += $t;
        }
        return $s;
    }
    public function labels(string $prefix): array
    {
        return array_map(
            fn($t) => $prefix . ": " . number_format($t, 2),
            array_filter($this->totals, fn($t) => $t > 0),
        );
    }
}

$orders = new Orders([12.5, 7, 0]);
echo $orders->sum(), "\n";
