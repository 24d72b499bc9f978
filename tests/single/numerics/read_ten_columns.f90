! Reads n layer lines with '(6f10.4)' and then the half-space line with
! '(10x,5f10.4)' from the file named first on the command line (n second)
! and prints each line's six values (the half-space thickness 0) with nine
! significant digits.  An independent reading of ten-column structure
! lines for the tests of the single-orbit build.
program read_ten_columns
  implicit none
  character(len=512) :: path, arg
  integer :: n, i
  real :: v(6)
  call get_command_argument(1, path)
  call get_command_argument(2, arg)
  read(arg, *) n
  open(10, file=trim(path), status='old')
  do i = 1, n
    read(10, '(6f10.4)') v
    write(*, '(6es16.8)') v
  end do
  v(1) = 0.0
  read(10, '(10x,5f10.4)') v(2:6)
  write(*, '(6es16.8)') v
  close(10)
end program read_ten_columns
