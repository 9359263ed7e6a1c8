#!/bin/sh
# $1 a recording of RecordedShowUnderLoad: per clip, the pictures it holds, the
# distinct clip frames among them, the first and last frame, and the black
# pictures between the slide and the clip's first picture.
# Per recorded picture: mean luma of the centre (the clip's frame n shows 16+2*(n-1); slide 235; black 16).
f=$1
ffmpeg -loglevel error -i "$f" -vf "crop=200:120:860:480,signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=-" -f null - 2>/dev/null \
 | awk '/YAVG/{split($0,a,"=");print a[2]}' > "$f.yavg"
python3 - "$f.yavg" <<'PY'
import sys
v=[float(x) for x in open(sys.argv[1])]
# classify
def cls(y):
    if y>225: return 'S'
    if y<20: return 'B'
    return round((y-17)/2)+2
seq=[cls(y) for y in v]
clips=[];cur=None;black=0;blacks=[]
prev=None
for i,c in enumerate(seq):
    if isinstance(c,int):
        if cur is None:
            cur=[];clips.append(cur);blacks.append(black)
        cur.append(c)
    else:
        if cur is not None: cur=None; black=0
        if c=='B': black+=1
        if c=='S': black=0
for k,cl in enumerate(clips):
    d=[];
    for x in cl:
        if not d or d[-1]!=x: d.append(x)
    print(f"clip {k}: pictures {len(cl)} distinct {len(set(cl))} first {cl[0]} last {cl[-1]} max {max(cl)} black-before {blacks[k]} pictures ({blacks[k]/25:.2f}s) runs {len(d)}")
PY
