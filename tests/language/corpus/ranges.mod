int n = 10;
range Days = 1..n;
range Hours = 0..23;
range float Interval = 0.0..1.5;
range Empty = 1..0;
int shift[d in Days] = d mod 3;
int evenCount = sum(d in Days : d mod 2 == 0) 1;
