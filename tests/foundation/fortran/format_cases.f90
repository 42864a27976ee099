! Writes the expected output of formatted writes and reads, one case a line,
! for the edit-descriptor engine's tests. Usage: format_cases <output file>
!
! Write case:  W <tab> format <tab> value ... <tab> [records]
!   value: i:<decimal> | r:<8 hex digits> | d:<16 hex digits> | a:<text>
!   The format text is given with a trailing "'|'" literal added, so that the
!   written field's trailing blanks show; records are joined by "~".
! Read case:   R <tab> format <tab> kind (i, r, d) <tab> input <tab> result
!   result: i:<decimal>, r:<hex>, d:<hex>, or ERR when the read fails.
program format_cases
  use, intrinsic :: ieee_arithmetic
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  integer :: u, i, j
  character(len=400) :: path
  character(len=16), parameter :: rforms(*) = [character(len=16) :: &
      '(F10.3)', '(F8.0)', '(F5.2)', '(F4.1)', '(F3.0)', '(F12.6)', '(F20.15)', &
      '(F6.3)', '(F0.3)', '(F0.0)', &
      '(E12.4)', '(E10.3)', '(E8.3)', '(E9.2)', '(E15.7E3)', '(E10.3E1)', '(E11.4E4)', &
      '(1PE12.4)', '(1PE10.3)', '(2PE12.3)', '(-1PE12.3)', '(0PE12.4)', '(3PE12.3)', &
      '(D12.4)', '(1PD15.6)', '(D10.2)', &
      '(G10.3)', '(G12.4)', '(G8.2)', '(G15.7)', '(G10.4E3)', '(G6.3)', '(G9.1)', &
      '(1PG12.4)', '(2PG12.4)', '(-1PG12.4)', '(1PG10.4)', '(1PE10.0)', '(1PG10.0)', &
      '(1PF10.3)', '(-2PF10.3)', '(2PF12.5)', '(-3PF10.1)', &
      '(SP,F8.2)', '(SP,1PE12.4)', '(SP,G12.4)']
  real, parameter :: rvals(*) = [ 0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 0.05, 0.1, 0.125, &
      2.5, 3.5, -2.5, 0.015625, 123.456, -123.456, 9.9995, 99.995, 999.95, 9999.5, &
      0.09995, 0.099949, 0.0999, 1.0e-5, 1.5e-5, 1.0e-10, 3.4e38, 1.17e-38, 1.0e-40, &
      1234567.0, 12345678.0, 3.14159265, -0.0004, 0.004999, 65536.0, 1.0e10, 7.0e-3, &
      0.25, 0.95, 0.9995, 99999.0, 100000.0, 0.3, 2.0/3.0, 1.0e-38, 1.0e30 ]
  real(dp), parameter :: dvals(*) = [ 0.0_dp, -0.0_dp, 1.0_dp, -1.0_dp, 0.5_dp, 0.1_dp, &
      2.5_dp, 0.125_dp, 1.0e-100_dp, 1.0e100_dp, 1.5e-300_dp, 1.0e300_dp, 1.0e-5_dp, &
      9.99999999_dp, 1234567890.123_dp, 1.0e22_dp, 1.0e-320_dp, 1.797e308_dp, &
      -0.001_dp, 0.0999999_dp, 999.9999_dp, 99.95_dp, 0.3_dp, 2.0_dp/3.0_dp, &
      123.456_dp, -9.5_dp, 0.045_dp, 1.0e-99_dp, 9.99e99_dp, 2.0e-310_dp ]
  character(len=12), parameter :: iforms(*) = [character(len=12) :: &
      '(I5)', '(I3)', '(I1)', '(I8.3)', '(I5.0)', '(I0)', '(I12)', '(SP,I6)', '(I6.6)', &
      '(G8.3)', '(I11)']
  integer, parameter :: ivals(*) = [ 0, 1, -1, 42, -42, 999, 1000, -99, -100, &
      2147483647, -2147483647 - 1, 12345 ]
  character(len=8), parameter :: aforms(*) = [character(len=8) :: '(A)', '(A3)', '(A8)', &
      '(A1)', '(G6.2)']
  character(len=11), parameter :: avals(*) = [character(len=11) :: 'ABC', 'Hello world', &
      ' x']

  call get_command_argument(1, path)
  open(newunit=u, file=trim(path), status='replace', action='write')

  do i = 1, size(rforms)
    do j = 1, size(rvals)
      call case_r(rforms(i), rvals(j))
    end do
    do j = 1, size(dvals)
      call case_d(rforms(i), dvals(j))
    end do
  end do
  do i = 1, size(iforms)
    do j = 1, size(ivals)
      call case_i(iforms(i), ivals(j))
    end do
  end do
  do i = 1, size(aforms)
    do j = 1, size(avals)
      call case_a(aforms(i), avals(j), len_trim(avals(j)))
    end do
  end do
  call ties()
  call boundaries()
  call specials()
  call mixed()
  call reads()
  close(u)

contains

  function marked(fmt) result(f2)
    character(len=*), intent(in) :: fmt
    character(len=len_trim(fmt) + 4) :: f2
    integer :: n
    n = len_trim(fmt)
    f2 = fmt(1:n-1) // ",'|')"
  end function

  subroutine emit(f2, vals, recs)
    character(len=*), intent(in) :: f2, vals
    character(len=*), intent(in) :: recs(:)
    integer :: k, last
    character(len=2000) :: line
    last = 0
    do k = 1, size(recs)
      if (len_trim(recs(k)) > 0) last = k
    end do
    line = ''
    do k = 1, last
      if (k > 1) line = trim(line) // '~'
      line = trim(line) // trim(recs(k))
    end do
    write(u, '(7A)') 'W', achar(9), trim(f2), achar(9), trim(vals), achar(9), trim(line)
  end subroutine

  function rtag(x) result(t)
    real, intent(in) :: x
    character(len=10) :: t
    write(t, '(A,Z8.8)') 'r:', transfer(x, 0)
  end function

  function dtag(x) result(t)
    real(dp), intent(in) :: x
    character(len=18) :: t
    write(t, '(A,Z16.16)') 'd:', transfer(x, 0_8)
  end function

  function itag(n) result(t)
    integer, intent(in) :: n
    character(len=14) :: t
    write(t, '(A,I0)') 'i:', n
  end function

  subroutine case_r(fmt, x)
    character(len=*), intent(in) :: fmt
    real, intent(in) :: x
    character(len=400) :: recs(3)
    recs = ''
    write(recs, marked(fmt)) x
    call emit(marked(fmt), rtag(x), recs)
  end subroutine

  subroutine case_d(fmt, x)
    character(len=*), intent(in) :: fmt
    real(dp), intent(in) :: x
    character(len=400) :: recs(3)
    recs = ''
    write(recs, marked(fmt)) x
    call emit(marked(fmt), dtag(x), recs)
  end subroutine

  subroutine case_i(fmt, n)
    character(len=*), intent(in) :: fmt
    integer, intent(in) :: n
    character(len=400) :: recs(3)
    recs = ''
    write(recs, marked(fmt)) n
    call emit(marked(fmt), itag(n), recs)
  end subroutine

  subroutine case_a(fmt, s, n)
    character(len=*), intent(in) :: fmt, s
    integer, intent(in) :: n
    character(len=400) :: recs(3)
    recs = ''
    write(recs, marked(fmt)) s(1:n)
    call emit(marked(fmt), 'a:' // s(1:n), recs)
  end subroutine

  ! Exact binary ties (n/8, n/16): rounding goes to even digits.
  subroutine ties()
    character(len=12), parameter :: tforms(*) = [character(len=12) :: &
        '(F6.2)', '(F5.1)', '(F4.0)', '(E10.2)', '(1PE10.2)', '(G10.2)', '(F7.3)']
    integer :: n, k
    do k = 1, size(tforms)
      do n = -3, 40
        call case_r(tforms(k), real(n) / 8.0)
        call case_d(tforms(k), real(n, dp) / 16.0_dp)
      end do
    end do
  end subroutine

  ! Values at and one step either side of the G switching points
  ! 10**i * (1 - 0.5 * 10**-d), in both precisions.
  subroutine boundaries()
    integer :: d, i
    real :: b
    real(dp) :: bd
    character(len=12) :: f
    do d = 1, 6
      write(f, '(A,I0,A,I0,A)') '(G', d + 9, '.', d, ')'
      do i = -1, d
        bd = 10.0_dp**i * (1.0_dp - 0.5_dp * 10.0_dp**(-d))
        b = real(bd)
        call case_r(f, nearest(b, -1.0))
        call case_r(f, b)
        call case_r(f, nearest(b, 1.0))
        call case_d(f, nearest(bd, -1.0_dp))
        call case_d(f, bd)
        call case_d(f, nearest(bd, 1.0_dp))
      end do
    end do
  end subroutine

  subroutine specials()
    character(len=12), parameter :: sforms(*) = [character(len=12) :: &
        '(F8.3)', '(F3.1)', '(F4.1)', '(E12.4)', '(G10.3)', '(F9.2)', '(SP,F9.2)', '(F2.0)']
    integer :: k
    do k = 1, size(sforms)
      call case_r(sforms(k), ieee_value(1.0, ieee_positive_inf))
      call case_r(sforms(k), ieee_value(1.0, ieee_negative_inf))
      call case_d(sforms(k), ieee_value(1.0_dp, ieee_quiet_nan))
    end do
  end subroutine

  subroutine mixed()
    character(len=200) :: recs(6)
    character(len=60) :: f
    real :: r1, r2
    real(dp) :: d1
    r1 = 3.14159
    r2 = -0.0625
    d1 = 1.0e-100_dp

    f = "(I3,F6.2,'|')"
    recs = ''; write(recs, f) 7, r1
    call emit(f, trim(itag(7)) // achar(9) // rtag(r1), recs)

    f = "(A,2X,I4,'|')"
    recs = ''; write(recs, f) 'NODE', 1234
    call emit(f, 'a:NODE' // achar(9) // itag(1234), recs)

    f = "(3I4,'|')"
    recs = ''; write(recs, f) 1, -22, 333
    call emit(f, trim(itag(1)) // achar(9) // trim(itag(-22)) // achar(9) // itag(333), recs)

    f = "(2(I3,1X,F6.2),'|')"
    recs = ''; write(recs, f) 1, r1, 2, r2
    call emit(f, trim(itag(1)) // achar(9) // trim(rtag(r1)) // achar(9) // trim(itag(2)) &
        // achar(9) // rtag(r2), recs)

    f = "('X=',F6.2,' Y=',I3,'|')"
    recs = ''; write(recs, f) r2, 5
    call emit(f, trim(rtag(r2)) // achar(9) // itag(5), recs)

    f = "(I3/I3,'|')"
    recs = ''; write(recs, f) 1, 2
    call emit(f, trim(itag(1)) // achar(9) // itag(2), recs)

    f = "(I3,2/,I3,'|')"
    recs = ''; write(recs, f) 1, 2
    call emit(f, trim(itag(1)) // achar(9) // itag(2), recs)

    f = "(2I3,'|')"
    recs = ''; write(recs, f) 1, 2, 3, 4, 5
    call emit(f, trim(itag(1)) // achar(9) // trim(itag(2)) // achar(9) // trim(itag(3)) &
        // achar(9) // trim(itag(4)) // achar(9) // itag(5), recs)

    f = "(I2,'<',(I3,'|'))"
    recs = ''; write(recs, f) 1, 2, 3, 4
    call emit(f, trim(itag(1)) // achar(9) // trim(itag(2)) // achar(9) // trim(itag(3)) &
        // achar(9) // itag(4), recs)

    f = "(1PE12.4,F8.3,'|')"
    recs = ''; write(recs, f) r1, r1
    call emit(f, trim(rtag(r1)) // achar(9) // rtag(r1), recs)

    f = "(1P,2(E11.3),0P,F8.3,'|')"
    recs = ''; write(recs, f) r1, r2, r1
    call emit(f, trim(rtag(r1)) // achar(9) // trim(rtag(r2)) // achar(9) // rtag(r1), recs)

    f = "(A,T10,A,'|')"
    recs = ''; write(recs, f) 'ABC', 'DEF'
    call emit(f, 'a:ABC' // achar(9) // 'a:DEF', recs)

    f = "(A,TL2,A,'|')"
    recs = ''; write(recs, f) 'ABCD', 'XY'
    call emit(f, 'a:ABCD' // achar(9) // 'a:XY', recs)

    f = "(I3,5X,I3,'|')"
    recs = ''; write(recs, f) 1, 2
    call emit(f, trim(itag(1)) // achar(9) // itag(2), recs)

    f = "('a''b',I2,'|')"
    recs = ''; write(recs, f) 9
    call emit(f, itag(9), recs)

    f = '("q""q",I2,"|")'
    recs = ''; write(recs, f) 9
    call emit(f, itag(9), recs)

    f = "(I3,' x','|')"
    recs = ''; write(recs, f) 4
    call emit(f, itag(4), recs)

    f = "('|',I3,:,' x')"
    recs = ''; write(recs, f) 4
    call emit(f, itag(4), recs)

    f = "(1x,e10.3,1x,e12.3e3,1x,d10.2,'|')"
    recs = ''; write(recs, f) d1, d1, d1
    call emit(f, trim(dtag(d1)) // achar(9) // trim(dtag(d1)) // achar(9) // dtag(d1), recs)

    f = "(2x,'R=',1pg12.5,' F=',i4.2,'|')"
    recs = ''; write(recs, f) 1.0e-3, 7
    call emit(f, trim(rtag(1.0e-3)) // achar(9) // itag(7), recs)

    f = "(SP,I4,S,I4,SS,F6.1,'|')"
    recs = ''; write(recs, f) 5, 5, r1
    call emit(f, trim(itag(5)) // achar(9) // trim(itag(5)) // achar(9) // rtag(r1), recs)
  end subroutine

  subroutine rd(fmt, kind, input)
    character(len=*), intent(in) :: fmt, kind, input
    integer :: ios, n
    real :: r
    real(dp) :: d
    character(len=20) :: t
    n = 0; r = 0; d = 0
    select case (kind)
    case ('i')
      read(input, fmt, iostat=ios) n
      if (ios == 0) t = itag(n)
    case ('r')
      read(input, fmt, iostat=ios) r
      if (ios == 0) t = rtag(r)
    case default
      read(input, fmt, iostat=ios) d
      if (ios == 0) t = dtag(d)
    end select
    if (ios /= 0) t = 'ERR'
    write(u, '(9A)') 'R', achar(9), fmt, achar(9), kind, achar(9), input, achar(9), trim(t)
  end subroutine

  subroutine reads()
    character(len=3), parameter :: kinds(2) = ['r  ', 'd  ']
    character(len=16), parameter :: rin(*) = [character(len=16) :: &
        '3.7', '  1 2.5', '1E10', '1.5D3', '-2.5e-3', '+.5', '1.5+3', '1.5-3', &
        '12345', '-0', '  ', '0.1', '1e-45', '3.4028235e38', '2.225073858e-308', &
        'abc', '1.2.3', '1e', '1-', '1 e 5', '1.0000000596', '0.30000001192', &
        '123456789012345', '7.', '.', '1q2', '1e400', '1e-400', '-1e-50', 'Inf', &
        '-Infinity', 'NaN', '1.5e+', 'e5', '+']
    character(len=16), parameter :: iin(*) = [character(len=16) :: &
        '42', ' -42', '1 2', '+7', '2147483647', '-2147483648', '2147483648', &
        '3.7', 'x', '  ', '- 5']
    integer :: k, j
    do k = 1, 2
      do j = 1, size(rin)
        call rd('(D16.0)', trim(kinds(k)), rin(j))
      end do
      call rd('(F6.2)', trim(kinds(k)), '  1234')
      call rd('(F6.2)', trim(kinds(k)), ' 12.34')
      call rd('(E8.3)', trim(kinds(k)), '   12345')
      call rd('(E8.3)', trim(kinds(k)), '  123E2')
      call rd('(2PF6.2)', trim(kinds(k)), '  1234')
      call rd('(2PE8.2)', trim(kinds(k)), '  1.5E3')
      call rd('(BZ,F6.2)', trim(kinds(k)), ' 1 2  ')
      call rd('(G10.3)', trim(kinds(k)), '  -1.25e1')
    end do
    do j = 1, size(iin)
      call rd('(I16)', 'i', iin(j))
    end do
    call rd('(BZ,I4)', 'i', ' 1 2')
    call rd('(I3)', 'i', '12345')
  end subroutine

end program
