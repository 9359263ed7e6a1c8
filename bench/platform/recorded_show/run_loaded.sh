#!/bin/bash
# $3: the clip (see README.txt).
# $1 the program, $2 the recording: pinned to core 0 beside three busy loops there;
# samples the cpu ticks of each of its threads every 0.5 s into $2.threads.
pids=()
for i in 1 2 3; do taskset -c 0 sh -c 'while :; do :; done' & pids+=($!); done
DISPLAY=${DISPLAY:-:27} QT_QPA_PLATFORM=xcb timeout 200 taskset -c 0 "$1" "$2" "$3" > "$2.log" 2>/dev/null &
prog=$!
sleep 0.5; tp=$prog; prog=$(cat /proc/$tp/task/$tp/children | tr -d " ")
while kill -0 $tp 2>/dev/null; do
  snap=$(for t in /proc/$prog/task/*; do echo "$(cat $t/comm 2>/dev/null)|$(awk '{print $14+$15, $19}' $t/stat 2>/dev/null)|${t##*/}"; done)
  [ -n "$snap" ] && echo "$snap" >> "$2.threads"
  sleep 0.5
done
for p in "${pids[@]}"; do kill "$p"; done
cat "$2.log"
awk -F'|' '{split($2,a," "); if(a[1]>m[$3]){m[$3]=a[1]; nm[$3]=$1"|"a[1]" "a[2]}} END{for(t in nm) print nm[t]"|"t}' "$2.threads" | awk -F'|' '{split($2,a," "); n[$1]+=a[1]; c[$1]++} END{for(k in n) printf "%-20s threads %2d ticks %d\n", k, c[k], n[k]}' | sort -k4 -n -r
