#!/bin/bash
# $1 the program (build/bench/recorded_show), $2 the recording (or "-": the
# show alone), $3 the clip (see README.txt); $CORE (default 0) the core the
# program is pinned to beside three busy loops; with $PEER set, ffmpeg's
# x11grab records the same display from another core ($PEER) into
# $OUT.peer.mkv ($OUT: $2, or show when $2 is "-"), the peer the recording
# is set beside. Samples the cpu ticks of each of the program's threads
# every 0.5 s into $OUT.threads, prints the machine's load before and after,
# the ticks per thread name, and what each recording holds (analyse.sh).
here=$(dirname "$0")
core=${CORE:-0}
out=$2; [ "$out" = - ] && out=${OUT:-show}
rm -f "$out.threads"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
pids=()
for i in 1 2 3; do taskset -c "$core" sh -c 'while :; do :; done' & pids+=($!); done
if [ -n "$PEER" ]; then
  taskset -c "$PEER" ffmpeg -loglevel error -y -f x11grab -framerate 25 -video_size 1920x1080 -i "${DISPLAY:-:0}" \
    -c:v libx264 -preset ultrafast -qp 0 "$out.peer.mkv" < /dev/null &
  peer=$!
fi
QT_QPA_PLATFORM=xcb timeout 400 taskset -c "$core" "$1" "$2" "$3" > "$out.log" 2> "$out.err" &
tp=$!
sleep 0.5; prog=$(tr -d ' ' < /proc/$tp/task/$tp/children)
while kill -0 $tp 2>/dev/null; do
  snap=$(for t in /proc/$prog/task/*; do echo "$(cat $t/comm 2>/dev/null)|$(awk '{print $14+$15, $19}' $t/stat 2>/dev/null)|${t##*/}"; done)
  [ -n "$snap" ] && echo "$snap" >> "$out.threads"
  sleep 0.5
done
[ -n "$PEER" ] && kill -INT "$peer" && wait "$peer"
for p in "${pids[@]}"; do kill "$p"; done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
cat "$out.log"; grep -h "waited in vain" "$out.err"
awk -F'|' '{split($2,a," "); if(a[1]>m[$3]){m[$3]=a[1]; nm[$3]=$1"|"a[1]" "a[2]}} END{for(t in nm) print nm[t]"|"t}' "$out.threads" | awk -F'|' '{split($2,a," "); n[$1]+=a[1]; c[$1]++; nice[$1]=a[2]} END{for(k in n) printf "%-20s threads %2d ticks %5d nice %s\n", k, c[k], n[k], nice[k]}' | sort -k4 -n -r
[ "$2" != - ] && { echo "ours:"; sh "$here/analyse.sh" "$2"; }
[ -n "$PEER" ] && { echo "peer (x11grab):"; sh "$here/analyse.sh" "$out.peer.mkv"; }
exit 0
