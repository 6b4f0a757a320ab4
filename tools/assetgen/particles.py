"""Particle plists: XML property lists with the emitter settings of each effect.

Coordinates are y up (gravityy < 0 pulls down); sizes are in design pixels; colours 0..1.
duration -1 runs until stopped; a positive duration is a burst that ends by itself.
"""
from xml.sax.saxutils import escape

GRAVITY, RADIAL = 0, 1
ALPHA_BLEND = (770, 771)    # source alpha, one minus source alpha
ADDITIVE = (770, 1)         # source alpha, one

BASE = {
    "emitterType": GRAVITY, "maxParticles": 30, "duration": -1.0,
    "angle": 90.0, "angleVariance": 10.0, "speed": 40.0, "speedVariance": 10.0,
    "gravityx": 0.0, "gravityy": 0.0, "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
    "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
    "particleLifespan": 1.0, "particleLifespanVariance": 0.2,
    "sourcePositionx": 0.0, "sourcePositiony": 0.0, "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
    "startParticleSize": 20.0, "startParticleSizeVariance": 4.0, "finishParticleSize": 20.0, "finishParticleSizeVariance": 4.0,
    "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
    "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
    "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0, "startColorAlpha": 1.0,
    "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0, "startColorVarianceBlue": 0.0, "startColorVarianceAlpha": 0.0,
    "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0, "finishColorAlpha": 0.0,
    "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0, "finishColorVarianceAlpha": 0.0,
    "blendFuncSource": ALPHA_BLEND[0], "blendFuncDestination": ALPHA_BLEND[1],
}


def rgba(prefix, r, g, b, a):
    return {f"{prefix}Red": r, f"{prefix}Green": g, f"{prefix}Blue": b, f"{prefix}Alpha": a}


EFFECTS = {
    # Steam over a pan: soft white puffs rising and widening.
    "steam": dict(maxParticles=26, particleLifespan=1.3, speed=38, angleVariance=14, gravityy=8,
                  sourcePositionVariancex=22, sourcePositionVariancey=4, startParticleSize=20, finishParticleSize=44,
                  **rgba("startColor", 1, 1, 1, 0.55), **rgba("finishColor", 1, 1, 1, 0)),
    # Smoke of burnt food: dark grey, slower and bigger.
    "smoke": dict(maxParticles=34, particleLifespan=1.7, speed=34, angleVariance=18, gravityy=6,
                  sourcePositionVariancex=20, sourcePositionVariancey=4, startParticleSize=24, finishParticleSize=62,
                  **rgba("startColor", 0.25, 0.23, 0.22, 0.75), **rgba("finishColor", 0.45, 0.45, 0.45, 0)),
    # Oil bubbles in a fryer: small rings popping over the surface.
    "bubbles": dict(maxParticles=12, particleLifespan=0.6, particleLifespanVariance=0.25, speed=8, speedVariance=4,
                    angleVariance=180, sourcePositionVariancex=30, sourcePositionVariancey=10,
                    startParticleSize=9, startParticleSizeVariance=3, finishParticleSize=4,
                    **rgba("startColor", 1, 0.97, 0.85, 0.8), **rgba("finishColor", 1, 1, 1, 0.1)),
    "bubbles_more": dict(maxParticles=36, particleLifespan=0.55, particleLifespanVariance=0.2, speed=16, speedVariance=8,
                         angleVariance=180, sourcePositionVariancex=34, sourcePositionVariancey=12,
                         startParticleSize=11, startParticleSizeVariance=4, finishParticleSize=4,
                         **rgba("startColor", 1, 0.97, 0.85, 0.9), **rgba("finishColor", 1, 1, 1, 0.1)),
    # A newly opened station: a ring of golden stars bursting out.
    "unlock": dict(maxParticles=60, duration=0.5, particleLifespan=0.9, speed=170, speedVariance=60, angle=0, angleVariance=180,
                   startParticleSize=26, finishParticleSize=6, rotatePerSecond=0, rotationEnd=180, rotationEndVariance=90,
                   blendFuncDestination=ADDITIVE[1],
                   **rgba("startColor", 1, 0.85, 0.2, 1), **rgba("finishColor", 1, 0.6, 0.1, 0)),
    # A dish handed to a customer: a small burst of white and gold stars.
    "serve": dict(maxParticles=36, duration=0.35, particleLifespan=0.6, speed=120, speedVariance=40, angle=90, angleVariance=180,
                  gravityy=-160, startParticleSize=20, finishParticleSize=6, rotationEnd=200, rotationEndVariance=100,
                  blendFuncDestination=ADDITIVE[1], startColorVarianceBlue=0.3,
                  **rgba("startColor", 1, 0.95, 0.5, 1), **rgba("finishColor", 1, 0.8, 0.3, 0)),
    # Patience refilled by a candy: green sparkles rising along the bar.
    "refill": dict(maxParticles=40, duration=0.8, particleLifespan=0.8, speed=70, speedVariance=25, angle=90, angleVariance=25,
                   sourcePositionVariancex=8, sourcePositionVariancey=60, startParticleSize=18, finishParticleSize=4,
                   blendFuncDestination=ADDITIVE[1],
                   **rgba("startColor", 0.4, 1, 0.45, 1), **rgba("finishColor", 0.8, 1, 0.5, 0)),
    # Level won: confetti shot up from a bottom corner of the screen, falling back in colours.
    "confetti": dict(maxParticles=180, duration=1.2, particleLifespan=2.6, particleLifespanVariance=0.6, speed=720, speedVariance=180,
                     angle=90, angleVariance=28, gravityy=-520, startParticleSize=16, startParticleSizeVariance=6,
                     finishParticleSize=14, rotationEnd=720, rotationEndVariance=360,
                     # Finish colours vary as much as the start ones: a grey finish turned the confetti grey.
                     startColorVarianceRed=0.35, startColorVarianceGreen=0.35, startColorVarianceBlue=0.35,
                     finishColorVarianceRed=0.35, finishColorVarianceGreen=0.35, finishColorVarianceBlue=0.35,
                     **rgba("startColor", 0.65, 0.65, 0.65, 1), **rgba("finishColor", 0.65, 0.65, 0.65, 0.6)),
    # A wallet reward landing: white sparkles spreading out.
    "sparkle": dict(maxParticles=44, duration=0.45, particleLifespan=0.7, speed=140, speedVariance=50, angle=0, angleVariance=180,
                    startParticleSize=22, finishParticleSize=4, rotationEnd=240, blendFuncDestination=ADDITIVE[1],
                    **rgba("startColor", 1, 1, 0.8, 1), **rgba("finishColor", 1, 0.9, 0.4, 0)),
}


def settings(effect, texture):
    if effect not in EFFECTS:
        raise ValueError(f"no particle effect {effect!r}")
    out = dict(BASE)
    out.update(EFFECTS[effect])
    # Bursts emit all their particles within their duration; endless ones keep the count steady.
    life = out["particleLifespan"]
    out["emissionRate"] = out["maxParticles"] / (out["duration"] if out["duration"] > 0 else life)
    out["textureFileName"] = texture
    return out


def plist(values):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key in sorted(values):
        v = values[key]
        lines.append(f"    <key>{escape(key)}</key>")
        if isinstance(v, str):
            lines.append(f"    <string>{escape(v)}</string>")
        elif isinstance(v, int) and not isinstance(v, bool):
            lines.append(f"    <integer>{v}</integer>")
        else:
            lines.append(f"    <real>{float(v):g}</real>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def write(entry, path):
    text = plist(settings(entry.arg("effect"), entry.arg("texture")))
    with open(path + ".tmp", "w", encoding="utf-8") as fh:
        fh.write(text)
    import os
    os.replace(path + ".tmp", path)
