<?php
// Totals of an order, with tax
class  OrderTotals{
  private $lines=array();
  public function add( $name,$price,$quantity=1 ){
  if($quantity<1){throw new InvalidArgumentException("quantity");}
    $this->lines[]=array('name'=>$name,'price'=>$price,'quantity'=>$quantity);
  }
    public function total($taxRate){
        $sum=0;
        foreach($this->lines as $line){ $sum+=$line['price']*$line['quantity']; }
        return round($sum*(1+$taxRate),2);
    }
}
