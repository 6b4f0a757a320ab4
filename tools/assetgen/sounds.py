"""Sound effects synthesised from simple envelopes and encoded to MP3 with lame.

Every effect is a function of time built from sines, filtered noise and exponential decays,
mono at 22050 Hz. The looping ones (frying, pouring, boiling) are two seconds long and start and
end at silence so that a loop does not click.
"""
import array
import math
import os
import subprocess
import tempfile
import wave

RATE = 22050


class Noise:
    """Deterministic white noise with a one-pole low-pass (cutoff in Hz)."""

    def __init__(self, seed=1, cutoff=None):
        self.s = seed or 1
        self.y = 0.0
        self.k = 1.0 if cutoff is None else 1 - math.exp(-2 * math.pi * cutoff / RATE)

    def white(self):
        self.s = (self.s * 1103515245 + 12345) & 0x7FFFFFFF
        return self.s / 0x3FFFFFFF - 1.0

    def __call__(self):
        self.y += self.k * (self.white() - self.y)
        return self.y


def env(t, attack, decay):
    """Quick rise over `attack` seconds, then an exponential fall with time constant `decay`."""
    if t < attack:
        return t / attack if attack > 0 else 1.0
    return math.exp(-(t - attack) / decay)


def edge_fade(t, length, fade=0.02):
    return min(1.0, t / fade, (length - t) / fade)


def tone(t, f):
    return math.sin(2 * math.pi * f * t)


def render(length, fn):
    n = int(length * RATE)
    return [fn(i / RATE) for i in range(n)]


def tap():
    nz = Noise(3, 4000)
    return render(0.08, lambda t: env(t, 0.002, 0.018) * (0.7 * tone(t, 1250) + 0.4 * nz()))


def whoosh(up):
    nz = Noise(5, 2500)
    length = 0.4

    def f(t):
        x = t / length
        shape = math.sin(math.pi * x) ** 2
        return shape * (0.8 * nz() + 0.25 * tone(t, (400 + 900 * x) if up else (1300 - 900 * x)))
    return render(length, f)


def put():
    return render(0.18, lambda t: env(t, 0.003, 0.05) * tone(t, 260 - 500 * t) * 0.9)


def fry():
    nz, pop = Noise(7, 6000), Noise(11)
    length = 2.0

    def f(t):
        crackle = nz() * 0.35
        if pop.white() > 0.9965:
            f.burst = 1.0
        f.burst *= 0.985
        return edge_fade(t, length) * (crackle + f.burst * nz() * 0.9)
    f.burst = 0.0
    return render(length, f)


def ding():
    return render(0.8, lambda t: env(t, 0.004, 0.25) * (0.6 * tone(t, 1046.5) + 0.3 * tone(t, 1568) + 0.15 * tone(t, 2093)))


def burn():
    nz = Noise(13, 3000)
    length = 0.8

    def f(t):
        x = t / length
        return edge_fade(t, length) * (0.5 * tone(t, 330 - 170 * x) * (0.6 + 0.4 * tone(t, 6)) + 0.3 * nz() * (1 - x))
    return render(length, f)


def thud():
    nz = Noise(17, 1200)
    return render(0.4, lambda t: env(t, 0.002, 0.08) * (0.7 * nz() + 0.5 * tone(t, 95) + 0.25 * tone(t, 410) * math.exp(-t / 0.05)))


def pour():
    nz = Noise(19, 1800)
    length = 2.0
    return render(length, lambda t: edge_fade(t, length, 0.08) * nz() * (0.55 + 0.35 * tone(t, 7.0) * tone(t, 1.3)))


def boil():
    nz = Noise(23)
    length = 2.0

    def f(t):
        if nz.white() > 0.9988:
            f.t0, f.freq = t, 260 + 380 * (nz.white() + 1) / 2
        dt = t - f.t0
        blip = math.exp(-dt / 0.03) * tone(dt, f.freq * (1 + 2 * dt)) if dt >= 0 else 0.0
        return edge_fade(t, length) * 0.7 * blip
    f.t0, f.freq = -1.0, 300
    return render(length, f)


def click():
    nz = Noise(29, 5000)
    def f(t):
        a = env(t, 0.001, 0.008) if t < 0.1 else env(t - 0.12, 0.001, 0.01)
        return a * (0.8 * nz() + 0.4 * tone(t, 2200))
    return render(0.25, f)


def arpeggio(notes, step, decay, length):
    def f(t):
        s = 0.0
        for i, n in enumerate(notes):
            t0 = i * step
            if t >= t0:
                s += env(t - t0, 0.003, decay) * tone(t - t0, n)
        return s / 2.2
    return render(length, f)


def sparkle():
    return arpeggio([1568, 1976, 2349, 3136], 0.06, 0.12, 0.55)


def coins():
    return arpeggio([2637, 3136, 2637, 3520, 3136], 0.07, 0.06, 0.6)


def coin_out():
    return arpeggio([1318, 880], 0.09, 0.08, 0.35)


def tick():
    return render(0.12, lambda t: env(t, 0.001, 0.012) * (0.8 * tone(t, 1800) + 0.3 * tone(t, 3600)))


def cheer():
    nz = Noise(31, 2200)
    length = 1.6
    voices = [(520, 5.1), (610, 4.3), (700, 5.7), (460, 6.2), (780, 4.8)]

    def f(t):
        x = t / length
        shape = math.sin(math.pi * min(1.0, x * 1.4)) if x < 0.7 else max(0.0, (1 - x) / 0.3)
        v = sum(tone(t, base * (1 + 0.02 * tone(t, vib)) * (1 + 0.25 * x)) for base, vib in voices) / len(voices)
        return shape * (0.35 * v + 0.45 * nz())
    return render(length, f)


def chime():
    return arpeggio([784, 988, 1175, 1568], 0.08, 0.3, 0.9)


EFFECTS = {
    "tap": tap, "whoosh_up": lambda: whoosh(True), "whoosh_down": lambda: whoosh(False), "put": put, "fry": fry,
    "ding": ding, "burn": burn, "thud": thud, "pour": pour, "boil": boil, "click": click, "sparkle": sparkle,
    "coins": coins, "coin_out": coin_out, "tick": tick, "cheer": cheer, "chime": chime,
}


def write_wav(samples, path, peak=0.85):
    top = max(1e-9, max(abs(s) for s in samples))
    k = peak / top * 32767
    pcm = array.array("h", (int(max(-32767, min(32767, s * k))) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def write(entry, path):
    effect = entry.arg("effect")
    if effect not in EFFECTS:
        raise ValueError(f"no sound effect {effect!r}")
    samples = EFFECTS[effect]()
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(samples, wav)
        out = os.path.join(tmp, "out.mp3")
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", "96", wav, out], check=True)
        _move(out, path)


def _move(src, dst):
    import shutil
    shutil.copyfile(src, dst + ".tmp")
    os.replace(dst + ".tmp", dst)
