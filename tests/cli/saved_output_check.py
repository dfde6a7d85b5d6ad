# Reads one saved frame three ways (the CSV, the .npz archive, the JSON object) and prints
# what a test compares: the rows, the error cells, the cells where the three disagree, the
# axis and the metadata.
import json
import math
import sys

import numpy as np


def strict(constant):
    sys.exit('not JSON: ' + constant)


csv_path, npz_path, json_path = sys.argv[1:4]
lines = open(csv_path, 'rb').read().decode('latin-1').split('\r\n')[:-1]
heading_lines = 2 if lines[5] == 'Nyquist' else 1
rows = [line.split(',') for line in lines[5 + heading_lines:]]
archive = np.load(npz_path)  # no pickles allowed
with open(json_path, encoding='utf-8') as f:
    text = f.read()
obj = json.loads(text, parse_constant=strict)

names = ['real', 'imag'] if len(rows[0]) == 2 else ['value']
errors = mismatches = 0
for c, name in enumerate(names):
    a, b = archive[name], obj[name]
    if a.dtype != np.float64 or a.shape != (len(rows),) or len(b) != len(rows):
        mismatches += 1
        continue
    for r, row in enumerate(rows):
        cell = row[c]
        if cell.startswith('Err_'):
            errors += 1
            if not (math.isnan(a[r]) and b[r] is None):
                mismatches += 1
        else:
            x = float(cell)
            # The CSV carries 15 significant digits, the JSON all of them.
            if b[r] is None or float(a[r]) != b[r] or abs(a[r] - x) > 1e-14 * abs(x):
                mismatches += 1

axis = next(k for k in ('frequency', 'time', 'lag') if k in archive.files)
n, fs = int(archive['n']), float(archive['fs'])
count = len(rows)
if axis == 'frequency':
    expected = np.arange(count) * float(archive['df'])
elif axis == 'time':
    expected = np.arange(count) / fs
else:
    expected = (np.arange(count) - n // 2) / fs
axis_ok = (np.allclose(archive[axis], expected, rtol=1e-12, atol=1e-15)
           and list(archive[axis]) == obj[axis])
same_keys = set(obj) == set(archive.files)
scalars_agree = all(archive[k].shape == () and archive[k].item() == obj[k]
                    for k in archive.files if k not in names + [axis])

print('rows', count)
print('errors', errors)
print('mismatches', mismatches)
print('axis', axis, axis_ok)
print('keys', same_keys, scalars_agree, text.endswith('}\n') and text.count('\n') == 1)
print('n', n, 'lines', int(archive['lines']), 'fs', fs, 'frames', int(archive['frames']))
print('shows', archive['mode'], archive['channel'],
      archive['view'] if 'view' in archive.files else '-', archive['average'])
