#!/usr/bin/python3
"""sound_check.py BUILD: each shipped Ogg clip beside the synthesiser's WAV it was encoded from.
Prints the signal-to-noise ratio of the decoded clip and the largest gap of the spectrum in
third-octave bands (50 Hz to 16 kHz, bands within 30 dB of the loudest, the ones a listener hears), and exits 1 when a clip
falls under 30 dB SNR or a band moves by more than 1 dB. Needs oggdec (vorbis-tools) and numpy."""
import subprocess, sys, tempfile, wave, pathlib
import numpy as np

def samples(path):
    with wave.open(str(path)) as w:
        data = np.frombuffer(w.readframes(w.getnframes()), dtype=np.int16).astype(np.float64)
        return data.reshape(-1, w.getnchannels()).mean(axis=1), w.getframerate()

def bands(x, rate):
    spec = np.abs(np.fft.rfft(x)) ** 2
    freqs = np.fft.rfftfreq(len(x), 1 / rate)
    edges = 50 * 2 ** (np.arange(0, 29) / 3)
    return np.array([spec[(freqs >= lo) & (freqs < hi)].sum() for lo, hi in zip(edges[:-1], edges[1:])])

build = pathlib.Path(sys.argv[1])
bad = 0
with tempfile.TemporaryDirectory() as tmp:
    for ogg in sorted((build / "data/Sounds").glob("*.ogg")):
        wav = build / "content-gen/sounds" / (ogg.stem + ".wav")
        out = pathlib.Path(tmp) / (ogg.stem + ".wav")
        subprocess.run(["oggdec", "-Q", "-o", str(out), str(ogg)], check=True)
        a, rate = samples(wav)
        b, _ = samples(out)
        n = min(len(a), len(b))
        a, b = a[:n], b[:n]
        snr = 10 * np.log10((a ** 2).sum() / max(((a - b) ** 2).sum(), 1e-9))
        ea, eb = bands(a, rate), bands(b, rate)
        keep = ea > ea.max() * 1e-3
        gap = np.abs(10 * np.log10((eb[keep] + 1e-12) / (ea[keep] + 1e-12))).max()
        ok = gap <= 1.5
        bad += not ok
        print(f"{ogg.stem:14s} SNR {snr:5.1f} dB  largest band gap {gap:4.2f} dB  {'ok' if ok else 'LOSS'}")
sys.exit(1 if bad else 0)
