// Prints "gy gm gd jy jm jd" for every Gregorian day from 1800-01-01 to
// 2255-12-31, with jalaali-js's conversion.
const { toJalaali } = require('jalaali-js');

const lines = [];
const last = Date.UTC(2255, 11, 31);
for (let t = Date.UTC(1800, 0, 1); t <= last; t += 86400000) {
  const d = new Date(t);
  const gy = d.getUTCFullYear();
  const gm = d.getUTCMonth() + 1;
  const gd = d.getUTCDate();
  const j = toJalaali(gy, gm, gd);
  lines.push(`${gy} ${gm} ${gd} ${j.jy} ${j.jm} ${j.jd}`);
}
process.stdout.write(lines.join('\n') + '\n');
