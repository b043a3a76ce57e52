-- Totals of the shop's orders
module Shop (Order (..), total, report) where

import Data.List (sortOn)
import qualified Data.Map as Map

data Order = Order {orderId :: Int, amount :: Double} deriving (Show, Eq)

total :: [Order] -> Double
total orders = sum (map amount orders)

report :: [Order] -> String
report [] = "no orders"
report orders =
  let byId = Map.fromList [(orderId o, o) | o <- orders]
      largest = last (sortOn amount orders)
   in "total: " ++ show (total orders) ++ ", largest: " ++ show (orderId largest) ++ ", count: " ++ show (Map.size byId)

main :: IO ()
main = do
  let orders = [Order 1 12.5, Order 2 7]
  putStrLn (report orders)
  mapM_ print orders
