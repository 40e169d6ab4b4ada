// SPDX-License-Identifier: MIT
// The page's sounds through WebAudio: one graph, each sound a buffer played into the output,
// so that another kind of sound can join the beep. The audio context opens on the first
// Play, as browsers allow sound only after a gesture; without WebAudio the page stays silent.

// The tone as the desktop plays it (playfield/tone.h): a sine faded in and out with a
// raised-cosine ramp at each end.
function toneBuffer(context, tone) {
  const rate = context.sampleRate;
  const frames = Math.round(tone.seconds * rate);
  const fadeFrames = tone.fadeSeconds * rate;
  const buffer = context.createBuffer(1, frames, rate);
  const samples = buffer.getChannelData(0);
  for (let i = 0; i < frames; ++i) {
    const edge = Math.min(i, frames - 1 - i) / fadeFrames;
    const envelope = edge >= 1 ? 1 : 0.5 - 0.5 * Math.cos(Math.PI * edge);
    samples[i] = tone.loudness * envelope * Math.sin(2 * Math.PI * tone.hz * i / rate);
  }
  return buffer;
}

export class Sounds {
  constructor(tone) {
    this.tone = tone;
    this.context = null;
    this.buffers = new Map();
    this.playing = new Map(); // a sound's voice still playing, which a new one replaces
    this.played = 0;
  }

  // On a gesture: opens the output, or wakes it where the browser put it to sleep.
  open() {
    if (this.context) {
      if (this.context.state === 'suspended') {
        this.context.resume().catch(() => {});
      }
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      return;
    }
    try {
      this.context = new Context();
    } catch {
      return;
    }
    this.output = this.context.createGain();
    this.output.connect(this.context.destination);
    this.buffers.set('beep', toneBuffer(this.context, this.tone));
  }

  play(name) {
    if (!this.context || this.context.state === 'closed') {
      return;
    }
    const last = this.playing.get(name);
    if (last) {
      last.onended = null;
      try {
        last.stop();
      } catch {
        // already over
      }
    }
    const voice = this.context.createBufferSource();
    voice.buffer = this.buffers.get(name);
    voice.connect(this.output);
    voice.onended = () => this.playing.delete(name);
    voice.start();
    this.playing.set(name, voice);
    ++this.played;
  }
}
