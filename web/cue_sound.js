// SPDX-License-Identifier: MIT
// The audio cues through WebAudio, from the definitions the module gives (facts.cues, from
// playfield/cues/cue_sounds.h): each cue sound one oscillator whose wave is the sound's
// harmonics, its pitch and gain following the sound's breakpoints as WebAudio's ramps, panned
// where the cue happened; the guide tone one oscillator that glides to each new pitch and
// place and fades in and out with the game. All of it through a clamp at the loudest a cue may
// be, where sounds that meet would pass it. The module decides what plays; this only renders.

// A wave of the harmonics' sines, as loud as the sum of their amplitudes: not normalised.
function wave(context, timbre) {
  const imag = new Float32Array([0, ...timbre]);
  return context.createPeriodicWave(new Float32Array(imag.length), imag,
                                    {disableNormalization: true});
}

export class CueSound {
  constructor(sounds, cues) {
    this.sounds = sounds; // the page's WebAudio graph (sound.js)
    this.cues = cues;
    this.bus = null;
    this.playing = new Map(); // a kind's voice still playing, which a new one replaces
    this.guide = null;
    this.guideOn = false;
  }

  // The bus to the output, made with the audio context: a clamp at the loudest.
  ready() {
    const context = this.sounds.context;
    if (!context || context.state === 'closed') {
      return null;
    }
    if (!this.bus) {
      const steps = 4096;
      const curve = new Float32Array(steps + 1);
      for (let i = 0; i <= steps; ++i) {
        const x = (2 * i) / steps - 1;
        curve[i] = Math.max(-this.cues.loudest, Math.min(this.cues.loudest, x));
      }
      this.bus = context.createWaveShaper();
      this.bus.curve = curve;
      this.bus.connect(this.sounds.output);
      this.waves = this.cues.sounds.map((sound) => wave(context, sound.timbre));
    }
    return context;
  }

  play(kind, pan, pitchRatio) {
    const context = this.ready();
    if (!context) {
      return;
    }
    const sound = this.cues.sounds[kind];
    const at = context.currentTime;
    const end = at + sound.gain[sound.gain.length - 1][0];
    const oscillator = context.createOscillator();
    oscillator.setPeriodicWave(this.waves[kind]);
    const [, firstHz] = sound.pitch[0];
    oscillator.frequency.setValueAtTime(firstHz * pitchRatio, at);
    for (const [seconds, hz, glide] of sound.pitch.slice(1)) {
      if (glide) {
        oscillator.frequency.exponentialRampToValueAtTime(hz * pitchRatio, at + seconds);
      } else {
        oscillator.frequency.setValueAtTime(hz * pitchRatio, at + seconds);
      }
    }
    const gain = context.createGain();
    gain.gain.setValueAtTime(0, at);
    for (const [seconds, level] of sound.gain.slice(1)) {
      gain.gain.linearRampToValueAtTime(level, at + seconds);
    }
    const panner = context.createStereoPanner();
    panner.pan.value = pan;
    oscillator.connect(gain).connect(panner).connect(this.bus);
    const last = this.playing.get(kind);
    if (last) {
      last.onended = null;
      last.stop(at);
    }
    oscillator.onended = () => this.playing.delete(kind);
    oscillator.start(at);
    oscillator.stop(end);
    this.playing.set(kind, oscillator);
  }

  setGuide(sounding, pan, hz) {
    if (!sounding && !this.guideOn) {
      return;
    }
    const context = this.ready();
    if (!context) {
      return;
    }
    const at = context.currentTime;
    if (!this.guide) {
      const oscillator = context.createOscillator();
      oscillator.setPeriodicWave(wave(context, this.cues.guideTimbre));
      const gain = context.createGain();
      gain.gain.value = 0;
      const panner = context.createStereoPanner();
      oscillator.connect(gain).connect(panner).connect(this.bus);
      oscillator.start();
      this.guide = {oscillator, gain, panner};
    }
    const {oscillator, gain, panner} = this.guide;
    if (sounding && this.guideOn) {
      oscillator.frequency.setTargetAtTime(hz, at, this.cues.guideGlideSeconds);
      panner.pan.setTargetAtTime(pan, at, this.cues.guideGlideSeconds);
      return;
    }
    gain.gain.cancelScheduledValues(at);
    gain.gain.setValueAtTime(gain.gain.value, at);
    if (sounding) {
      // Starting from silence: at its pitch and place at once, with no glide from the last.
      oscillator.frequency.cancelScheduledValues(at);
      oscillator.frequency.setValueAtTime(hz, at);
      panner.pan.cancelScheduledValues(at);
      panner.pan.setValueAtTime(pan, at);
    }
    // Out, it stays at the pitch and place it had.
    gain.gain.linearRampToValueAtTime(sounding ? this.cues.guideGain : 0,
                                      at + this.cues.guideFadeSeconds);
    this.guideOn = sounding;
  }
}
