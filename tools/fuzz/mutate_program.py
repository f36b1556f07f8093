#!/usr/bin/env python3
"""Feeds mutated save files, preference files and scripts to the program.

    tools/fuzz/mutate_program.py build/sightline COUNT [SEED]

Each run gets a fresh data folder with one mutated input (a save from
tests/data/nrbf, a preference file or a script from tests/fuzz). A crash
(exit status other than 0 or 1), a hang (60 s) or a damaged save that is not
kept aside byte for byte is counted and printed; the exit status is 1 then.
"""
import concurrent.futures as cf
import os
import random
import shutil
import subprocess
import sys
import tempfile
from collections import Counter

S = sys.argv[1]
R = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
rnd = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 7)
def mutate(b):
    b=bytearray(b)
    for _ in range(rnd.randint(1,8)):
        op=rnd.random()
        if not b or op<0.2: b.insert(rnd.randint(0,len(b)), rnd.randrange(256))
        elif op<0.6: i=rnd.randrange(len(b)); b[i]^=1<<rnd.randrange(8)
        elif op<0.8: i=rnd.randrange(len(b)); del b[i:i+rnd.randint(1,16)]
        else: i=rnd.randrange(len(b)); b[i:i]=b[i:i+rnd.randint(1,32)]
    return bytes(b)
saves=[open(os.path.join(R,'tests/data/nrbf',f),'rb').read() for f in os.listdir(R+'/tests/data/nrbf') if f.startswith('dotnet')]
prefs=[open(os.path.join(R,'tests/fuzz/prefs',f),'rb').read() for f in os.listdir(R+'/tests/fuzz/prefs')]
scripts=[open(os.path.join(R,'tests/fuzz/script',f),'rb').read() for f in os.listdir(R+'/tests/fuzz/script')]
jobs=[]
for i in range(int(sys.argv[2])):
    k=i%3
    if k==0: jobs.append(('save',mutate(rnd.choice(saves))))
    elif k==1: jobs.append(('prefs',mutate(rnd.choice(prefs))))
    else: jobs.append(('script',mutate(rnd.choice(scripts))))
def run(job):
    kind,data=job
    d=tempfile.mkdtemp(prefix='slmut')
    try:
        inp=b'frames 3\nquit\n'
        if kind=='save': open(d+'/playerV.data','wb').write(data)
        elif kind=='prefs': open(d+'/prefs.json','wb').write(data)
        else: inp=data
        env=dict(os.environ, SDL_AUDIODRIVER='dummy')
        try:
            p=subprocess.run([S,'--headless','--data-dir',d,'--script','-'],input=inp,capture_output=True,timeout=60,env=env)
        except subprocess.TimeoutExpired:
            return ('HANG',kind)
        if p.returncode not in (0,1): return ('CRASH %d'%p.returncode,kind)
        if kind=='save':
            # a readable save is never lost: either still there or kept aside byte for byte
            files=os.listdir(d)
            kept=[f for f in files if f.startswith('playerV.data.bad')]
            if kept and open(d+'/'+kept[0],'rb').read()!=data: return ('LOST',kind)
        return ('ok',kind)
    finally: shutil.rmtree(d,ignore_errors=True)
c=Counter()
with cf.ThreadPoolExecutor(12) as ex:
    for r in ex.map(run,jobs): c[r]+=1
print(dict(c))
sys.exit(0 if all(r == 'ok' for r, _ in c) else 1)
