#!/usr/bin/env python3
"""Writes every character the game can show, for the web build's font subset.

The characters are printable ASCII (numbers and names the code puts together) plus every
character in the string values of the content files (scenes, drawings, catalogue) and in
the string literals of the game's and the engine's sources (dialog questions, the ad
overlay's labels). Usage: GameCharacters.py OUTPUT.txt FOLDER...
"""

import json
import pathlib
import re
import sys

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def strings_in_json(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from strings_in_json(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings_in_json(item)


def without_comments(text):
    # Scene files may hold // and /* */ comments; strings are kept whole.
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith('//', i):
            while i < n and text[i] != '\n':
                i += 1
        elif text.startswith('/*', i):
            end = text.find('*/', i + 2)
            i = n if end < 0 else end + 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    characters = {chr(c) for c in range(0x20, 0x7f)}
    characters.update('…・「」、。！？（）ー〜')
    for folder in sys.argv[2:]:
        for path in sorted(pathlib.Path(folder).rglob('*')):
            if path.suffix == '.json':
                text = path.read_text(encoding='utf-8')
                try:
                    data = json.loads(without_comments(text))
                except json.JSONDecodeError:
                    data = LITERAL.findall(text)  # still collect what looks like text
                for string in strings_in_json(data):
                    characters.update(string)
            elif path.suffix in ('.cpp', '.h', '.in'):
                for literal in LITERAL.findall(path.read_text(encoding='utf-8', errors='replace')):
                    characters.update(c for c in literal if ord(c) >= 0x80)
    characters = sorted(c for c in characters if c.isprintable() or c == ' ')
    pathlib.Path(sys.argv[1]).write_text(''.join(characters), encoding='utf-8')
    print(f'{len(characters)} characters')


if __name__ == '__main__':
    main()
