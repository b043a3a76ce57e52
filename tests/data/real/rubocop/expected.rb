# Totals of an order, with tax
class OrderTotals
  attr_reader :lines

  def initialize(lines = [])
    @lines = lines
  end

  def add(name, price, quantity: 1)
    raise ArgumentError, "quantity" if quantity < 1

    @lines << { name: name, price: price,
                quantity: quantity }
  end

  def total(tax_rate)
    sum = @lines.sum { |line| line[:price] * line[:quantity] }
    (sum * (1 + tax_rate)).round(2)
  end
end
