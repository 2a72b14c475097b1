#!/usr/bin/env bash
# The include check names each include that points the wrong way and fails, and passes a tree
# whose includes all point down: a small source tree in a temporary folder, one rule broken at
# a time.
set -euo pipefail
check="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A tree that keeps every rule: app over the game, the game over game/, platform at the bottom.
clean_tree() {
  rm -rf "$tmp/src"
  mkdir -p "$tmp/src"/{app,game,flow,player,platform/core,platform/render}
  printf '#include "game/game_state.h"\n#include "platform/core/log.h"\n' >"$tmp/src/flow/a.h"
  printf '#include "flow/a.h"\n#include "player/b.h"\n' >"$tmp/src/flow/a.cpp"
  printf '#include "player/c.h"\n' >"$tmp/src/player/b.h"
  printf '#pragma once\n' >"$tmp/src/player/c.h"
  printf '#include "platform/core/log.h"\n' >"$tmp/src/game/game_state.h"
  printf '#include <string>\n' >"$tmp/src/platform/core/log.h"
  printf '#include <SDL.h>\n' >"$tmp/src/platform/render/window.h"
  printf '#include "flow/a.h"\n#include "platform/render/window_free.h"\n' >"$tmp/src/app/run.cpp"
  printf '#include <vector>\n' >"$tmp/src/platform/render/window_free.h"
}

expect_pass() {
  "$check" "$tmp/src" >"$tmp/out" 2>&1 || fail "a clean tree failed: $(cat "$tmp/out")"
}

# expect_fail WHAT TEXT: the check fails and its report holds TEXT.
expect_fail() {
  if "$check" "$tmp/src" >"$tmp/out" 2>&1; then
    fail "$1: the check passed"
  fi
  grep -qF -- "$2" "$tmp/out" || fail "$1: the report does not name '$2': $(cat "$tmp/out")"
}

clean_tree
expect_pass

clean_tree
printf '#include "flow/a.h"\n' >>"$tmp/src/player/c.h"
expect_fail "a game header including another game folder" 'player/c.h:2: includes "flow/a.h"'

clean_tree
printf '#include "player/c.h"\n' >>"$tmp/src/game/game_state.h"
expect_fail "game/ including a game folder" 'game/game_state.h:2: includes "player/c.h"'

clean_tree
printf '#include "game/game_state.h"\n' >>"$tmp/src/platform/core/log.h"
expect_fail "the platform including the game" 'platform/core/log.h:2: includes "game/game_state.h"'

clean_tree
printf '#include <epoxy/gl.h>\n' >>"$tmp/src/app/run.cpp"
expect_fail "the app including GL" 'app/run.cpp:3: #include <epoxy/gl.h>'

clean_tree
printf '#include "platform/render/window.h"\n' >>"$tmp/src/platform/render/window_free.h"
expect_fail "the app reaching SDL through a header of ours" \
  'platform/render/window.h:1: #include <SDL.h> (reached from app/run.cpp)'

echo "ok"
