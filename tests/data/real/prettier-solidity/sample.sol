// SPDX-License-Identifier: MIT
pragma solidity ^0.8.19;

/// A shop that keeps the totals of its orders
contract Shop{
    address public owner;
    mapping(address=>uint256) public totals;
    event Ordered(address indexed buyer,uint256 amount);
    constructor(){owner=msg.sender;}
    function order(uint256 amount) external payable {
        require(msg.value>=amount,"not enough paid");
        totals[msg.sender]+=amount; emit Ordered(msg.sender,amount);
    }
    function totalOf(address buyer) external view returns(uint256){return totals[buyer];}
}
