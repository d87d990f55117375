# The shell tests' checks, sourced by each: `check NAME STATUS` prints one
# "ok - NAME" or "not ok - NAME" line, and `finish_checks` prints the tally
# and gives the test's exit status (0 only when every check passed).
failures=0
passed=0
check() {  # name, status of the condition
  if [ "$2" -eq 0 ]; then echo "ok - $1"; passed=$((passed + 1)); else echo "not ok - $1"; failures=$((failures + 1)); fi
}
finish_checks() {
  echo "$passed passed, $failures failed"
  [ "$failures" -eq 0 ]
}
