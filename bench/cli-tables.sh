# Sourced by the quelmire-convert benchmarks: table ROWS COMMAND prints a header and ROWS random
# rows for the command, the same rows on every run (gawk's generator, seeded).
table() {
  LC_ALL=C gawk -v rows="$1" -v command="$2" 'BEGIN {
    srand(20240611)
    if (command == "damages") {
      print "name,param,min_value,max_value"
      for (i = 0; i < rows; i++)
        printf "effect %d,%d,%d,%d\n", i, int(rand() * 100000), int(rand() * 1048576), int(rand() * 1048576)
    } else {
      print "name,duration,dps_min,dps_max"
      for (i = 0; i < rows; i++)
        printf "effect %d,%.2f,%d,%d\n", i, int(rand() * 100000) * 0.04, int(rand() * 100000), int(rand() * 100000)
    }
  }'
}
