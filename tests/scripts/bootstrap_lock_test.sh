#!/usr/bin/env bash
# scripts/bootstrap waits while another install holds the package manager's lock, says so, and
# installs once the lock is free; it gives up with a message when the lock stays held. The lock
# is a temporary file held with an fcntl write lock, as apt holds its own; the install command
# only prints what it was given.
set -euo pipefail
bootstrap="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
lock="$tmp/lock-frontend"
: >"$lock"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Holds the lock until its standard input closes, after printing "held".
start_holder() {
  coproc HOLDER {
    exec perl -e '
      use Fcntl;
      open(my $f, "+<", $ARGV[0]) or die "open: $!";
      fcntl($f, F_SETLK, pack("s s x4 q q l x4", F_WRLCK, SEEK_SET, 0, 0, 0)) or die "lock: $!";
      $| = 1;
      print "held\n";
      <STDIN>;
    ' "$lock"
  }
  read -r line <&"${HOLDER[0]}"
  [ "$line" = "held" ] || fail "the test could not hold the lock"
}

run_bootstrap() {
  BOOTSTRAP_PACKAGES="skyhook-test-no-such-package" BOOTSTRAP_LOCKS="$lock" \
    BOOTSTRAP_INSTALL="echo installed:" BOOTSTRAP_LOCK_WAIT="$1" "$bootstrap"
}

# 1. It waits while the lock is held and installs once it is released.
start_holder
mkfifo "$tmp/out"
run_bootstrap 120 >"$tmp/out" 2>&1 &
bootstrap_pid=$!
exec {out}<"$tmp/out"
saw_wait=""
while read -r line <&"$out"; do
  case "$line" in
    *"waiting up to 120 s"*)
      [[ "$line" == *"(process $HOLDER_PID) holds $lock"* ]] || fail "no holder named: $line"
      saw_wait=yes
      break
      ;;
    installed:*) fail "installed while the lock was held" ;;
  esac
done
[ -n "$saw_wait" ] || fail "bootstrap did not say that it waits"
holder_pid=$HOLDER_PID
exec {HOLDER[1]}>&-
wait "$holder_pid"
rest="$(cat <&"$out")"
wait "$bootstrap_pid" || fail "bootstrap failed after the lock was released: $rest"
[[ "$rest" == *"installed: skyhook-test-no-such-package"* ]] || fail "no install after the wait: $rest"

# 2. It gives up, with a message, when the lock stays held past the limit.
start_holder
if output="$(run_bootstrap 1 2>&1)"; then
  fail "bootstrap succeeded while the lock stayed held"
fi
[[ "$output" == *"still held by process $HOLDER_PID after 1 s"* ]] || fail "no message: $output"
[[ "$output" != *"installed:"* ]] || fail "installed while the lock was held: $output"
exec {HOLDER[1]}>&-

echo "bootstrap waits for the package lock: ok"
