#!/bin/bash
# Who a host lets into its game, over TCP at 127.0.0.1: 64 strangers that
# say a valid hello and are never ready keep no player out, and a joiner
# whose rule table or scenario definition differs from the host's is refused
# in the lobby, both sides naming the mismatch, while the host goes on to
# play with the next joiner; so is one whose copy of the host's save differs.
# Usage: runner_joins.sh RUNNER GAME_DIR DAYS WORK_DIR
. "$(dirname "$0")/runner_common.sh" "$@"

# A copy of the game's data with its own runner beside it (the runner reads
# the data it sits in), changed by the command given.
other_data() {
  local dir=$WORK/$1
  mkdir -p "$dir" && cp -r AI INI Localize MAPS PlayerSet Scenario "$dir"/ || fail "cannot copy the data"
  ln -f "$RUNNER" "$dir/veldrane-headless" 2>/dev/null || cp "$RUNNER" "$dir/veldrane-headless" || fail "cannot copy the runner"
  (cd "$dir" && eval "$2") || fail "cannot change the copy $1"
}

# 1. 64 strangers say a valid hello and nothing more; then a joiner, which
# is let in, given the region and plays every day within a minute.
start_host host1
STRANGERS=()
for _ in $(seq 1 64); do
  exec {fd}<>"/dev/tcp/127.0.0.1/$PORT" || fail "cannot connect to the host"
  { printf '\x35\x00\x00\x00\x01VDP1Stranger'; head -c 40 /dev/zero; } >&"$fd"
  STRANGERS+=("$fd")
done
status=0
# The joiner's game ends when its days are played; the limit only keeps a
# joiner shut out for good from hanging the run, far beyond what the days
# take under the thread sanitizer on a busy machine.
timeout 600 "$RUNNER" --join "127.0.0.1:$PORT" --days "$DAYS" >"$WORK/join1.out" 2>"$WORK/join1.err" || status=$?
[ "$status" -eq 0 ] || fail "the joiner among 64 strangers ended with status $status (124: shut out for ten minutes)"
wait "$HOST_PID" || fail "the host among 64 strangers ended with an error"
ran_all host1 && ran_all join1 && same_game host1 join1
grep -q "^waiting for a region: [0-9]* players\? ahead in line" "$WORK/join1.err" || fail "the joiner was not told its place"
for fd in "${STRANGERS[@]}"; do exec {fd}>&-; done

# 2. Joiners whose data differ from the host's by one cell of a rule table,
# or by the scenario's difficulty, are refused before the start with the
# mismatch named on both sides; the next joiner plays every day with the host.
other_data cell "sed -i 's/^Consumer goods per unit,0.1,/Consumer goods per unit,0.11,/' INI/CVars2.CSV"
other_data harder "sed -i 's/^difficulty: 2/difficulty: 3/' Scenario/Channel.GMC"
cmp -s INI/CVars2.CSV "$WORK/cell/INI/CVars2.CSV" && fail "the table copy is not changed"
cmp -s Scenario/Channel.GMC "$WORK/harder/Scenario/Channel.GMC" && fail "the definition copy is not changed"
start_host host2 --save Savegame/JOINSAVE Channel
# A joiner from the copy given is refused before the start with the reason given.
refused() {
  local copy=$1 status=0
  (cd "$WORK/$copy" && ./veldrane-headless --join "127.0.0.1:$PORT" --days "$DAYS") >"$WORK/$copy.out" 2>"$WORK/$copy.err" || status=$?
  [ "$status" -ne 0 ] || fail "the joiner with a changed $copy was let in"
  grep -q '^day ' "$WORK/$copy.out" && fail "the joiner with a changed $copy played a day"
  grep -q "^the host refused this player: its files differ from the host's (Sync Error: $2" \
    "$WORK/$copy.err" || fail "the joiner with a changed $copy did not name the mismatch"
}
for copy in cell harder; do
  refused $copy "Mismatched SCN File\.)"
  grep -q '; the files: Scenario\\Channel\.GMC, .* a rule table (INI\\\*\.CSV' "$WORK/$copy.err" ||
    fail "the joiner with a changed $copy did not name the files"
done
[ "$(grep -c "^the player in slot [0-9]* plays with other files (Sync Error: Mismatched SCN File\.): dropped" \
  "$WORK/host2.err")" = 2 ] || fail "the host did not name both mismatches"
grep -q 'dropped; the files: Scenario\\Channel\.GMC, ' "$WORK/host2.err" || fail "the host did not name the files"
"$RUNNER" --join "127.0.0.1:$PORT" --days "$DAYS" >"$WORK/join2.out" 2>"$WORK/join2.err" || fail "the joiner with the host's data ended with an error"
wait "$HOST_PID" || fail "the host that refused two joiners ended with an error"
ran_all host2 && ran_all join2 && same_game host2 join2
# 3. The second game, saved, goes on only with joiners that hold the host's
# save: one whose file of that name is another game is refused, both naming it.
other_data othersave "mkdir -p Savegame && cp '$GAME_DIR/Tutorials/Basics.SAV' Savegame/JOINSAVE.SAV"
start_host host3 Savegame/JOINSAVE.SAV
refused othersave "Mismatched Save Game File\.); the files: Savegame.JOINSAVE\.SAV"
grep -q "^the player in slot [0-9]* plays with other files (Sync Error: Mismatched Save Game File\.): dropped; the files: Savegame.JOINSAVE\.SAV" \
  "$WORK/host3.err" || fail "the host did not name the other save"
"$RUNNER" --join "127.0.0.1:$PORT" --days "$DAYS" >"$WORK/join3.out" 2>"$WORK/join3.err" || fail "the joiner with the host's save ended with an error"
wait "$HOST_PID" || fail "the host of the saved game ended with an error"
ran_all host3 && ran_all join3 && same_game host3 join3
echo "joins: all passed"
