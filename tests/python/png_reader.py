"""A reader for the PNG files quarnel-batch writes: 8-bit gray, RGB or RGBA,
not interlaced; enough to compare pictures pixel for pixel."""
import struct
import zlib

import numpy as np

_CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}


def read_rgb(path):
    """The picture as (height, width, 3) uint8."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    position, compressed = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in _CHANNELS and interlace == 0, "a PNG kind this reader does not know"
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    channels = _CHANNELS[colour]
    stride = width * channels
    raw = zlib.decompress(compressed)
    rows = np.zeros((height, stride), dtype=np.uint8)
    previous = np.zeros(stride, dtype=np.int32)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = np.frombuffer(raw, dtype=np.uint8, count=stride, offset=y * (stride + 1) + 1).astype(np.int32)
        rows[y] = previous = _unfilter(kind, line, previous, channels)
    pixels = rows.reshape(height, width, channels)
    if channels <= 2:
        return np.repeat(pixels[:, :, :1], 3, axis=2)
    return np.ascontiguousarray(pixels[:, :, :3])


def _unfilter(kind, line, previous, bpp):
    if kind == 0:
        return line
    if kind == 2:
        return (line + previous) & 0xFF
    if kind == 1:
        # Each byte adds the decoded byte bpp before it: a running sum per channel.
        return np.cumsum(line.reshape(-1, bpp), axis=0).reshape(-1) & 0xFF
    out = np.zeros_like(line)
    for i in range(len(line)):
        left = out[i - bpp] if i >= bpp else 0
        up = previous[i]
        if kind == 3:
            predicted = (left + up) // 2
        elif kind == 4:
            upper_left = previous[i - bpp] if i >= bpp else 0
            estimate = left + up - upper_left
            distances = abs(estimate - left), abs(estimate - up), abs(estimate - upper_left)
            predicted = (left, up, upper_left)[distances.index(min(distances))]
        else:
            raise AssertionError(f"unknown PNG filter {kind}")
        out[i] = (line[i] + predicted) & 0xFF
    return out


def read_texts(path):
    """The tEXt chunks' keywords and texts (Latin-1), each chunk's CRC
    checked, and the picture's width and height."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    position, texts, size = 8, {}, None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        (crc,) = struct.unpack(">I", data[position + 8 + length:position + 12 + length])
        assert crc == zlib.crc32(kind + body), f"the CRC of a {kind} chunk is wrong"
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        elif kind == b"tEXt":
            keyword, text = body.split(b"\0", 1)
            texts[keyword.decode("latin-1")] = text.decode("latin-1")
        position += 12 + length
    return texts, size
