# shellcheck shell=bash
# Sourced by the scripts that interrupt conversions (tests/cli/interruptions, tests/cli/power-cut,
# tests/shell/wine/interruptions-exe): what a project directory holds, named against the projects it
# may hold, and a tally of the outcomes.

# DIR's entries, one line each, sorted: a file as "NAME MD5", anything else (a folder, a link) as
# "NAME/ -". Only the directory's own level: a project is flat, and a folder there is wrong whatever
# it holds. With --visible, the entries whose names begin with ".kwc2hx-" are left out. The names
# here hold no blank: part stems have "_" for it.
manifest() {
  local hidden=(-false)
  if [ "$1" = --visible ]; then
    hidden=(-name '.kwc2hx-*')
    shift
  fi
  local dir=$1
  (
    cd "$dir" || exit 1
    find . -mindepth 1 -maxdepth 1 ! "${hidden[@]}" ! -type f -printf '%P/ -\n'
    find . -mindepth 1 -maxdepth 1 ! "${hidden[@]}" -type f -printf '%P\0' | xargs -0r md5sum |
      sed -E 's/^([0-9a-f]{32}) [ *](.*)$/\2 \1/'
  ) | LC_ALL=C sort
}

# Names what DIR holds: prints the LABEL of the first manifest FILE it matches entry for entry and
# byte for byte, else "broken: " and what is wrong, measured against the nearest of them. With
# --visible, entries whose names begin with ".kwc2hx-" are left out of the comparison.
#   state_of [--visible] DIR LABEL=FILE...
state_of() {
  local visible=()
  if [ "$1" = --visible ]; then
    visible=(--visible)
    shift
  fi
  local dir=$1
  shift
  local actual pair
  actual=$(mktemp)
  manifest "${visible[@]}" "$dir" > "$actual"
  for pair in "$@"; do
    if cmp -s "$actual" "${pair#*=}"; then
      echo "${pair%%=*}"
      rm -f "$actual"
      return
    fi
  done
  local args=()
  for pair in "$@"; do args+=("${pair%%=*}" "${pair#*=}"); done
  awk -v empty=d41d8cd98f00b204e9800998ecf8427e '
    BEGIN {
      for (i = 1; i < ARGC - 1; i += 2) {
        label[++n] = ARGV[i]
        while ((getline line < ARGV[i + 1]) > 0) {
          split(line, f, " ")
          want[n, f[1]] = f[2]
          count[n]++
        }
        ARGV[i] = ""
        ARGV[i + 1] = ""
      }
    }
    { have[$1] = $2; names[++m] = $1 }
    END {
      best = 0
      for (r = 1; r <= n; r++) {
        missing[r] = count[r]
        differ[r] = extra[r] = 0
        for (k = 1; k <= m; k++) {
          name = names[k]
          if ((r, name) in want) {
            missing[r]--
            if (want[r, name] != have[name]) differ[r]++
          } else {
            extra[r]++
          }
        }
        score = missing[r] + differ[r] + extra[r]
        if (best == 0 || score < bestScore) { best = r; bestScore = score }
      }
      hidden = ""; hiddenCount = 0; emptyCount = 0
      for (k = 1; k <= m; k++) {
        if (index(names[k], ".kwc2hx-") == 1) { if (hiddenCount++ < 3) hidden = hidden " " names[k] }
        if (have[names[k]] == empty) emptyCount++
      }
      text = "broken: nearest \"" label[best] "\": of its " count[best] " files " missing[best] \
             " missing, " differ[best] " other bytes; " extra[best] " entries besides"
      if (emptyCount > 0) text = text "; " emptyCount " empty files"
      if (hiddenCount > 0)
        text = text "; " hiddenCount " hidden entries left:" hidden (hiddenCount > 3 ? " ..." : "")
      print text
    }' "${args[@]}" "$actual"
  rm -f "$actual"
}

# The tally: outcomes counted per case, cases and outcomes in the order they first came.
declare -A tally_counts=() tally_labels=()
tally_cases=()
tally() {
  local case=$1 outcome=$2
  [[ -v "tally_counts[$case|tries]" ]] || tally_cases+=("$case")
  [[ -v "tally_counts[$case|$outcome]" ]] || [ "$outcome" = broken ] ||
    tally_labels[$case]+="$outcome"$'\n'
  tally_counts[$case|tries]=$((${tally_counts[$case|tries]:-0} + 1))
  tally_counts[$case|$outcome]=$((${tally_counts[$case|$outcome]:-0} + 1))
}

# Prints one line per case: "CASE  N tries: a LABEL, b LABEL, c broken", each LABEL that came there
# and broken always.
print_tally() {
  local case label line
  for case in "${tally_cases[@]}"; do
    line=$(printf '   %-50s %3d tries:' "$case" "${tally_counts[$case|tries]}")
    while IFS= read -r label; do
      [ -z "$label" ] || line+=" ${tally_counts[$case|$label]} $label,"
    done <<< "${tally_labels[$case]:-}"
    echo "$line ${tally_counts[$case|broken]:-0} broken"
  done
}

# A step the checks stand on failed: says which, with the first lines of its messages in ERR_FILE, and
# ends the script.
setup_failed() {
  echo "FAIL: $1 failed; the checks cannot run:"
  head -n 5 "$2" 2> /dev/null | sed 's/^/   /'
  exit 1
}

# Failures, counted per kind; the first three of a kind are printed as they come, the rest only
# counted, so that one fault met in every try does not bury the others.
declare -A failure_counts=()
failures=0
fail() {
  local kind=$1 message=$2
  failures=$((failures + 1))
  failure_counts[$kind]=$((${failure_counts[$kind]:-0} + 1))
  if [ "${failure_counts[$kind]}" -le 3 ]; then
    echo "FAIL: $message"
  elif [ "${failure_counts[$kind]}" -eq 4 ]; then
    echo "FAIL: ... (more of this kind: \"$kind\"; counted below)"
  fi
}

# Prints how many failures of each kind there were.
print_failures() {
  local kind
  for kind in "${!failure_counts[@]}"; do
    printf '%5d x %s\n' "${failure_counts[$kind]}" "$kind"
  done | sort -rn
}

# A whole number of milliseconds from 0 to MAX, at random ($RANDOM, seeded by the caller).
random_ms() {
  echo $(((RANDOM * 32768 + RANDOM) % ($1 + 1)))
}

# Milliseconds since the epoch, without a process.
now_ms() {
  local now=${EPOCHREALTIME/[.,]/}
  echo $((now / 1000))
}

# Sleeps MS milliseconds.
# Waits up to 5 s until the process PID catches SIGNAL (INT or TERM), as its SigCgt in /proc says: until
# then the system's default ends it, as it would end any program that has not yet started.
wait_until_caught() {
  local pid=$1 bit tries=0 caught
  case $2 in INT) bit=1 ;; TERM) bit=14 ;; *) return 0 ;; esac
  while [ "$tries" -lt 500 ]; do
    caught=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" 2> /dev/null) || return 0
    [ -n "$caught" ] || return 0
    (((16#$caught >> bit) & 1)) && return 0
    sleep 0.01
    tries=$((tries + 1))
  done
}

sleep_ms() {
  sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"
}

# Sends SIGNAL to the process (or, for a negative PID, the process group) PID, a child of this shell,
# and waits up to GRACE seconds for it to end; a run still there then is killed. Sets `stop_status` to
# its exit status and `stop_hung` to 1 when it had to be killed.
stop_run() {
  # Quietly: a shell notes on its stderr each of its jobs that a signal ended.
  _stop_run "$@" 2> /dev/null
}
# shellcheck disable=SC2034 # stop_hung and stop_status are for the caller
_stop_run() {
  local pid=$1 signal=$2 grace=$3 waited=0
  stop_hung=0
  kill -s "$signal" -- "$pid" || true
  while kill -0 -- "$pid" && [ "$waited" -lt $((grace * 50)) ]; do
    sleep 0.02
    waited=$((waited + 1))
  done
  if kill -0 -- "$pid"; then
    stop_hung=1
    kill -s KILL -- "$pid" || true
  fi
  stop_status=0
  wait "${pid#-}" || stop_status=$?
}
