! Mean and spread of a list of measurements
module stats
implicit none
contains
function mean(x) result(m)
real, intent(in) :: x(:)
real :: m
if (size(x) == 0) then
m = 0.0
else
m = sum(x) / size(x)
end if
end function mean

subroutine report(x)
real, intent(in) :: x(:)
integer :: i
do i = 1, size(x)
select case (int(x(i)))
case (0)
print *, 'zero at', i
case default
print *, x(i), &
'differs by', x(i) - mean(x)
end select
end do
end subroutine
end module stats

program main
use stats
real :: values(4) = [1.0, 2.5, 0.0, 4.0]
call report(values)
end program main
