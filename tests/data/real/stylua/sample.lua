-- Totals of the shop's orders
local Orders = {}
Orders.__index = Orders

function Orders.new(list) return setmetatable({list=list or {}},Orders) end

function Orders:total()
local sum=0
for _,order in ipairs(self.list) do sum = sum + order.amount end
return sum
end

function Orders:report(prefix)
  if #self.list==0 then return prefix..": no orders" end
  local parts = {}
  for i,order in ipairs(self.list) do parts[#parts+1]=string.format('%d: %.2f',order.id,order.amount) end
  return prefix .. ": " .. table.concat(parts, ", ") .. " (total " .. self:total() .. ")"
end

local orders = Orders.new({{id=1,amount=12.5},{id=2,amount=7}})
print(orders:report "Today")
return Orders
