#!/usr/bin/python3
"""Writes deterministic stand-ins for the application files that setup.exe carries.

The stand-ins have the installed names, the exact lengths of manifest.txt and the leading bytes
of the real files' formats, so that everything the setup program and its tests can observe
(names, lengths, first bytes, folder layout) is as it will be with the real files.

Usage: make_payload.py --out DIR [--kadu-exe PATH] [--manifest FILE]
"""

import argparse
import random
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent

# The two Jet databases; every other .data file and every skin is packed data.
JET_DATABASES = {"Conet.data", "Dict.data"}

JET_PAGE_SIZE = 4096
JET_SIGNATURE = b"\x00\x01\x00\x00" + b"Standard Jet DB\x00"
JET4_VERSION_OFFSET = 0x14

PACKED_MAGIC = b"\x0d\x0f\x3e\x03"
PACKED_HEADER_SIZE = len(PACKED_MAGIC) + 4
# zlib's default level; its stream header is 78 9C like the real files'.
PACKED_LEVEL = 6
MAX_SECANT_STEPS = 8
SCAN_RADIUS = 4096

# Longer than the file: make_change_log drops lines from the end, the oldest versions' notes.
CHANGE_LOG = """\
Tesmira 1.2 新春特别版 更新说明
==============================

发布日期：2010年2月10日
如有问题或建议，欢迎通过程序内的“意见反馈”与我们联系。

【新增】
1. 新增“恭贺新春”节日皮肤，欢度春节。
2. 新增成语词典，收录常用汉语成语及其英文释义。
3. 新增单词复习提醒，按遗忘曲线安排每日复习。
4. 新增生词本导出功能，可导出为文本文件。
5. 新增例句朗读，支持调整语速。

【改进】
1. 词典查询速度提高约三成，首次启动更快。
2. 单词测验增加拼写模式和听写模式。
3. 皮肤切换无需重新启动程序。
4. 改进学习进度统计，按周和按月显示。
5. 主窗口支持最小化到系统托盘。
6. 优化在低分辨率屏幕上的显示效果。

【修正】
1. 修正部分单词音标显示为乱码的问题。
2. 修正生词本条目过多时滚动缓慢的问题。
3. 修正在部分系统上无法保存学习记录的问题。
4. 修正切换皮肤后按钮文字位置偏移的问题。
5. 修正测验计时在暂停后不准确的问题。

Tesmira 1.1 更新说明
====================

发布日期：2009年9月1日

【新增】
1. 新增“蓝天白云”“绚蓝符键”两款皮肤。
2. 新增每日一句，启动时显示。
3. 新增单词卡片模式，可隐藏释义自测。

【改进】
1. 词库扩充至五万余条，补充大学英语四、六级词汇。
2. 改进查词结果的排版，例句与释义分开显示。
3. 生词本支持按字母和按添加时间排序。

【修正】
1. 修正安装到带空格的文件夹后无法启动的问题。
2. 修正少数情况下退出时程序无响应的问题。
3. 修正查询含连字符的单词时找不到结果的问题。

Tesmira 1.0 更新说明
====================

发布日期：2009年3月15日

首个正式版本，感谢所有参与测试的用户！
1. 英汉词典、单词记忆、单词测验三大功能。
2. 提供“碧绿草地”“点点星光”“粉红爱心”“洁白小花”“金黄麦叶”五款皮肤。
3. 学习记录自动保存，下次启动时继续。
4. 支持自定义每日学习单词数量。
5. 支持全部单词的真人发音。
"""

# Words mixed into the packed content, so it compresses the way text-bearing data does.
PACKED_WORDS = (
    "abandon ability absence academic accept access accident account achieve acquire "
    "adapt address adequate adjust admire adopt advance advantage adventure affect "
    "afford agenda agree aircraft alarm alcohol alert alive allow alter amazing amount "
    "analyse ancient anger angle announce annual answer anxiety apart appeal appear "
    "apple apply approach approve argue arise arrange arrest arrive article artist "
    "aspect assess assist assume attach attack attempt attend attitude attract "
    "春 夏 秋 冬 学习 单词 成语 例句 发音 释义 复习 测验 皮肤 按钮 背景 图片"
).split()


def read_manifest(path):
    """Returns the (relative path, length) entries of a manifest, in order."""
    entries = []
    for number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        name, length = (line.rsplit(None, 1) + [""])[:2]
        if not name.startswith("\\") or not length.isdigit():
            raise ValueError(f"{path}:{number}: expected '\\relative\\path length': {line!r}")
        entries.append((name, int(length)))
    return entries


def local_path(out_dir, relative):
    """The file under out_dir for an installed path such as '\\Skin\\碧绿草地.xqv'."""
    return Path(out_dir).joinpath(*relative.strip("\\").split("\\"))


def filler(seed, size):
    """Pseudo-random bytes that depend only on seed and size."""
    return random.Random(seed).randbytes(size)


def fit(data, length, name):
    if len(data) > length:
        raise ValueError(f"{name}: {len(data)} bytes do not fit in {length}")
    return data + filler(f"pad:{name}", length - len(data))


def make_program(length, name, kadu_exe):
    """The stand-in program, or on hosts without a Windows compiler an 'MZ' placeholder.

    Bytes after a PE image are never mapped, so padding leaves the program runnable.
    """
    if kadu_exe:
        image = Path(kadu_exe).read_bytes()
        if image[:2] != b"MZ":
            raise ValueError(f"{kadu_exe}: not a Windows program (no MZ header)")
    else:
        image = b"MZ" + b"\x00" * 62 + b"Tesmira stand-in placeholder: not a runnable program\r\n"
    return fit(image, length, name)


def make_change_log(length):
    """The change log in GBK with CR LF line ends, filled up to the length by a last line."""
    lines = CHANGE_LOG.splitlines()
    while lines:
        text = "".join(line + "\r\n" for line in lines).encode("gbk")
        # A closing rule line needs at least one character besides its CR LF.
        room = length - len(text)
        if room == 0:
            return text
        if room >= 3:
            return text + b"-" * (room - 2) + b"\r\n"
        lines.pop()
    raise ValueError(f"change log cannot be made {length} bytes long")


def make_jet_database(length, name):
    """Jet 4 signature on page 0, then pages that are partly filled like a used database."""
    if length % JET_PAGE_SIZE:
        raise ValueError(f"{name}: {length} is not a whole number of {JET_PAGE_SIZE}-byte pages")
    rng = random.Random(f"jet:{name}")
    header = bytearray(rng.randbytes(JET_PAGE_SIZE))
    header[: len(JET_SIGNATURE)] = JET_SIGNATURE
    header[len(JET_SIGNATURE) : JET4_VERSION_OFFSET + 1] = bytes(
        JET4_VERSION_OFFSET + 1 - len(JET_SIGNATURE)
    )
    header[JET4_VERSION_OFFSET] = 0x01
    pages = [bytes(header)]
    for _ in range(length // JET_PAGE_SIZE - 1):
        page_type = rng.choice((0x01, 0x01, 0x01, 0x02, 0x04))
        used = rng.randrange(64, JET_PAGE_SIZE - 4)
        body = rng.randbytes(used) + bytes(JET_PAGE_SIZE - 4 - used)
        pages.append(bytes((page_type, 0x01, 0x00, 0x00)) + body)
    return b"".join(pages)


def packed_source(name, size):
    """Content to pack: runs of words and runs of noise, the same prefix for every size."""
    rng = random.Random(f"packed:{name}")
    parts, total = [], 0
    while total < size:
        words = " ".join(rng.choice(PACKED_WORDS) for _ in range(rng.randrange(8, 40)))
        part = (words + "\r\n").encode("gbk") + rng.randbytes(rng.randrange(16, 96))
        parts.append(part)
        total += len(part)
    return b"".join(parts)[:size]


def make_packed(length, name):
    """Magic, unpacked length and a zlib stream, with the content sized to hit the length."""
    target = length - PACKED_HEADER_SIZE
    sample = packed_source(name, min(target, 1 << 16))
    ratio = len(sample) / len(zlib.compress(sample, PACKED_LEVEL))
    source = packed_source(name, int(target * ratio * 1.25) + 2 * SCAN_RADIUS)
    for size in sizes_packing_to(source, target, ratio):
        packed = zlib.compress(source[:size], PACKED_LEVEL)
        if len(packed) == target:
            return PACKED_MAGIC + struct.pack("<I", size) + packed
    raise ValueError(f"{name}: no content size packs to exactly {length} bytes")


def sizes_packing_to(source, target, ratio):
    """Content sizes whose prefix of source should pack to target bytes, nearest first.

    The packed length grows nearly in proportion to the content but not by one byte a step,
    so a few secant steps come close and a scan of the sizes around finds the exact ones. The
    scan packs the common head once and only the differing tails on copies of that state.
    """
    size = min(round(target * ratio), len(source))
    for _ in range(MAX_SECANT_STEPS):
        shortfall = target - len(zlib.compress(source[:size], PACKED_LEVEL))
        size = max(0, min(size + round(shortfall * ratio), len(source)))
        if abs(shortfall) * ratio < SCAN_RADIUS / 2:
            break
    head_size = max(0, size - SCAN_RADIUS)
    head = zlib.compressobj(PACKED_LEVEL)
    head_packed = len(head.compress(source[:head_size]))
    for offset in range(SCAN_RADIUS):
        for candidate in (size - offset, size + offset) if offset else (size,):
            if head_size <= candidate <= len(source):
                tail = head.copy()
                packed = head_packed + len(tail.compress(source[head_size:candidate]))
                if packed + len(tail.flush()) == target:
                    yield candidate


def make_file(relative, length, kadu_exe):
    name = relative.rsplit("\\", 1)[-1]
    suffix = Path(name).suffix.lower()
    if suffix == ".exe":
        data = make_program(length, name, kadu_exe)
    elif suffix == ".txt":
        data = make_change_log(length)
    elif name in JET_DATABASES:
        data = make_jet_database(length, name)
    else:
        data = make_packed(length, name)
    if len(data) != length:
        raise AssertionError(f"{relative}: made {len(data)} bytes, not {length}")
    return data


def write_file(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="folder to write the files into")
    parser.add_argument("--kadu-exe", help="the built stand-in program to carry as kadu.exe")
    parser.add_argument("--manifest", default=HERE / "manifest.txt")
    args = parser.parse_args(argv)
    try:
        for relative, length in read_manifest(args.manifest):
            write_file(
                local_path(args.out, relative), make_file(relative, length, args.kadu_exe)
            )
    except (OSError, ValueError) as error:
        print(f"make_payload: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
