#!/usr/bin/perl
use strict;use warnings;
# Tally words read from the files named on the command line.
my %seen=();my $total   =0;
sub tally{my($line,$counts)=@_;
foreach my $w(split /\s+/,lc $line){next unless length $w;
$counts->{$w}++;$total++}
return scalar keys %$counts}
sub report {
  my ( $counts , $limit ) = @_ ;
      my @top = (sort { $counts->{$b} <=> $counts->{$a} or $a cmp $b } keys %$counts)[0..$limit-1];
  for my $word (grep {defined} @top) { printf "%-20s %5d\n",$word,$counts->{$word} }
}
my %options=(limit=>10,verbose=>0,separator=>',',
  title => 'Word counts');
OUTER: while(my $line=<STDIN>){
    chomp $line;
    if($line=~/^#/){next OUTER}elsif($line eq ''){ next }
    else{tally($line,\%seen)}
}
my $message = $total > 0 ? "counted $total words" : $total == 0 ? 'nothing to count' : 'impossible';
print "$message\n" if $options{verbose}||$total>1000;
report(\%seen,$options{limit});
=pod

Demonstration text only.

=cut
1;
