// Reads the PNG pictures the browser's screenshots give (8-bit RGB or RGBA, not interlaced) into
// RGBA pixels, and the pixel checks the browser tests make on them (the same kinds of check as
// the desktop's screenshot_check: region averages, busy regions, colour counts).
import zlib from 'node:zlib';

export function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let off = 8, width = 0, height = 0, depth = 0, type = 0, interlace = 0;
  const idat = [];
  while (off < buf.length) {
    const len = buf.readUInt32BE(off);
    const kind = buf.toString('ascii', off + 4, off + 8);
    const body = buf.subarray(off + 8, off + 8 + len);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      depth = body[8]; type = body[9]; interlace = body[12];
    } else if (kind === 'IDAT') idat.push(body);
    else if (kind === 'IEND') break;
    off += 12 + len;
  }
  if (depth !== 8 || (type !== 2 && type !== 6) || interlace !== 0)
    throw new Error(`PNG kind not read here (depth ${depth}, colour type ${type}, interlace ${interlace})`);
  const bpp = type === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      out[(y * width + x) * 4] = line[x * bpp];
      out[(y * width + x) * 4 + 1] = line[x * bpp + 1];
      out[(y * width + x) * 4 + 2] = line[x * bpp + 2];
      out[(y * width + x) * 4 + 3] = bpp === 4 ? line[x * bpp + 3] : 255;
    }
    prev = line;
  }
  return { width, height, data: out };
}

function regionPixels(img, [x, y, w, h]) {
  const px = [];
  for (let j = y; j < Math.min(img.height, y + h); ++j)
    for (let i = x; i < Math.min(img.width, x + w); ++i) {
      const o = (j * img.width + i) * 4;
      px.push([img.data[o], img.data[o + 1], img.data[o + 2]]);
    }
  return px;
}

export function average(img, region) {
  const px = regionPixels(img, region);
  const sum = [0, 0, 0];
  for (const p of px) for (let k = 0; k < 3; ++k) sum[k] += p[k];
  return sum.map((s) => Math.round(s / Math.max(1, px.length)));
}

// Each check returns '' when it holds, else what is wrong.
export function averageNear(img, region, colour, tolerance) {
  const avg = average(img, region);
  const off = Math.max(...avg.map((v, k) => Math.abs(v - colour[k])));
  return off <= tolerance ? '' : `region ${region} averages ${avg}, not within ${tolerance} of ${colour}`;
}

export function notBlack(img, region) {
  const avg = average(img, region);
  return Math.max(...avg) > 40 ? '' : `region ${region} is black (${avg})`;
}

// Drawn with detail: many colours and a wide spread of brightness.
export function busy(img, region) {
  const px = regionPixels(img, region);
  const colours = new Set(px.map((p) => (p[0] << 16) | (p[1] << 8) | p[2]));
  const lum = px.map((p) => p[0] * 0.3 + p[1] * 0.59 + p[2] * 0.11);
  const spread = Math.max(...lum) - Math.min(...lum);
  return colours.size >= 50 && spread >= 80 ? '' : `region ${region} is plain (${colours.size} colours, spread ${Math.round(spread)})`;
}

export function colourCount(img) {
  const colours = new Set();
  for (let o = 0; o < img.data.length; o += 4)
    colours.add((img.data[o] << 16) | (img.data[o + 1] << 8) | img.data[o + 2]);
  return colours.size;
}

// Pixels within `tolerance` of `colour` in the region.
export function countNear(img, region, colour, tolerance) {
  return regionPixels(img, region).filter((p) => p.every((v, k) => Math.abs(v - colour[k]) <= tolerance)).length;
}
