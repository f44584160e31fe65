#!/usr/bin/env python3
"""Writes the lettered banners: the wrong-answer and time-up captions in every interface
language, and the three praise grades. Run it after changing a wording or the banner style;
the SVGs it writes are committed, so the build itself never needs Python.

Each text is measured by rendering it with rsvg-convert and trimming with ImageMagick, then
given the largest font size that fits its banner, so long wordings shrink instead of spilling.

usage: python3 make_captions.py   (from any folder; needs rsvg-convert and ImageMagick)
"""
import os
import subprocess
import tempfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
INK = "#2A1B5C"
FONT = 'font-family="Noto Sans" font-weight="bold"'

# language code -> (wrong answer, time is up). French keeps its narrow no-break space before "!".
CAPTIONS = {
    "en": ("Incorrect!", "Time\u2019s up!"),
    "id": ("Salah!", "Waktu habis!"),
    "de": ("Falsch!", "Zeit ist um!"),
    "fr": ("Faux\u202f!", "Temps \u00e9coul\u00e9\u202f!"),
    "it": ("Sbagliato!", "Tempo scaduto!"),
    "es": ("\u00a1Incorrecto!", "\u00a1Tiempo agotado!"),
    "pt": ("Incorreto!", "Tempo esgotado!"),
    "ru": ("\u041d\u0435\u0432\u0435\u0440\u043d\u043e!", "\u0412\u0440\u0435\u043c\u044f \u0432\u044b\u0448\u043b\u043e!"),
    "tr": ("Yanl\u0131\u015f!", "S\u00fcre doldu!"),
    "uk": ("\u041d\u0435\u043f\u0440\u0430\u0432\u0438\u043b\u044c\u043d\u043e!", "\u0427\u0430\u0441 \u0432\u0438\u0439\u0448\u043e\u0432!"),
    "pl": ("\u0179le!", "Czas min\u0105\u0142!"),
    "nl": ("Fout!", "Tijd is om!"),
    "sv": ("Fel!", "Tiden \u00e4r ute!"),
}

# banner colours: (light, face, low, lip)
RED = ("#FF9A8F", "#F5554A", "#D32F33", "#9C1C25")
ORANGE = ("#FFCB6B", "#FFA22E", "#F07C12", "#B8560A")
GREEN = ("#A6EB6A", "#5CCB3E", "#35A02C", "#237322")
BLUE = ("#7FD1FF", "#3BA4F5", "#1F78D6", "#1553A6")
PURPLE = ("#D2AEFF", "#A46BF5", "#7C3FE0", "#5526A8")

W, H = 800, 200
MAX_FONT = 96
STAR = ("M 0 -40 L 11.8 -16.2 L 38 -12.4 L 19 6.2 L 23.5 32.4 L 0 20 L -23.5 32.4 "
        "L -19 6.2 L -38 -12.4 L -11.8 -16.2 Z")


def measure(text, size):
    """Width and height in pixels of the lettering (outline included) at a font size."""
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="3000" height="400">'
           f'<text x="100" y="250" {FONT} font-size="{size}" fill="#000" stroke="#000" '
           f'stroke-width="18" stroke-linejoin="round">{escape(text)}</text></svg>')
    with tempfile.TemporaryDirectory() as tmp:
        src, png = os.path.join(tmp, "m.svg"), os.path.join(tmp, "m.png")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", src, "-o", png], check=True)
        out = subprocess.run(["convert", png, "-trim", "-format", "%w %h", "info:"],
                             check=True, capture_output=True, text=True).stdout.split()
    return int(out[0]), int(out[1])


def fit(text, max_w, max_h):
    size = MAX_FONT
    while size > 30:
        w, h = measure(text, size)
        if w <= max_w and h <= max_h:
            return size
        size -= 2
    raise SystemExit(f"'{text}' does not fit its banner even at {size}px")


def banner(comment, text, colours, stars=0, gold_letters=False):
    hi, face, low, lip = colours
    max_w = 620 if stars else 660
    size = fit(text, max_w, 150)
    # baseline that centres capitals (cap height ~0.71 em) on the plate's face
    baseline = round(98 + 0.36 * size)
    fill = "url(#letters)" if gold_letters else "#FFFFFF"
    letters_grad = ""
    if gold_letters:
        letters_grad = '''
    <linearGradient id="letters" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0.3" stop-color="#FFF29A"/>
      <stop offset="0.8" stop-color="#FFC935"/>
    </linearGradient>'''
    star_marks = ""
    if stars:
        for cx in (64, 736):
            star_marks += (f'\n  <path d="{STAR}" transform="translate({cx} 100) rotate({-12 if cx < 400 else 12})" '
                           f'fill="#FFD43B" stroke="{INK}" stroke-width="8" stroke-linejoin="round" paint-order="stroke"/>')
    t = escape(text)
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">
  <!-- {comment} Written by make_captions.py. -->
  <defs>
    <linearGradient id="face" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{hi}"/>
      <stop offset="0.5" stop-color="{face}"/>
      <stop offset="1" stop-color="{low}"/>
    </linearGradient>{letters_grad}
  </defs>
  <rect x="24" y="30" width="752" height="150" rx="66" fill="{INK}"/>
  <rect x="31" y="37" width="738" height="136" rx="59" fill="{lip}"/>
  <rect x="31" y="37" width="738" height="122" rx="59" fill="url(#face)"/>
  <rect x="62" y="43" width="676" height="36" rx="18" fill="#FFFFFF" opacity="0.3"/>{star_marks}
  <text x="400" y="{baseline + 7}" text-anchor="middle" {FONT} font-size="{size}" fill="{INK}" stroke="{INK}" stroke-width="18" stroke-linejoin="round">{t}</text>
  <text x="400" y="{baseline}" text-anchor="middle" {FONT} font-size="{size}" fill="{fill}" stroke="{INK}" stroke-width="18" stroke-linejoin="round" paint-order="stroke">{t}</text>
</svg>
'''


def write(rel, svg):
    path = os.path.join(HERE, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(svg)
    print("wrote", rel)


def main():
    for code, (wrong, timeout) in CAPTIONS.items():
        write(f"svg/caption/incorrect_{code}.svg",
              banner(f"Wrong-answer caption ({code}).", wrong, RED))
        write(f"svg/caption/timeout_{code}.svg",
              banner(f"Time-up caption ({code}).", timeout, ORANGE))
    write("svg/praise/good.svg", banner("Praise grade: good.", "Good!", GREEN))
    write("svg/praise/great.svg", banner("Praise grade: great.", "Great!", BLUE, stars=1))
    write("svg/praise/excellent.svg",
          banner("Praise grade: excellent.", "Excellent!", PURPLE, stars=1, gold_letters=True))


if __name__ == "__main__":
    main()
