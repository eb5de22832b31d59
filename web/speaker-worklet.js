// The speaker's samples in the audio thread: the page renders them and posts
// them here in blocks; this plays them in order (silence when none is
// waiting) and tells the page how many it played.
'use strict';

const REPORT_FRAMES = 256;  // the page hears back this often

class DosSpeaker extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.at = 0;        // position in blocks[0]
    this.played = 0;    // frames not reported yet
    this.port.onmessage = e => { if (e.data instanceof Float32Array) this.blocks.push(e.data); };
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    let i = 0;
    while (i < out.length && this.blocks.length) {
      const block = this.blocks[0], n = Math.min(out.length - i, block.length - this.at);
      out.set(block.subarray(this.at, this.at + n), i);
      i += n;
      this.at += n;
      this.played += n;
      if (this.at === block.length) { this.blocks.shift(); this.at = 0; }
    }
    out.fill(0, i);
    if (this.played >= REPORT_FRAMES || (this.played && !this.blocks.length)) {
      this.port.postMessage(this.played);
      this.played = 0;
    }
    return true;
  }
}

registerProcessor('dos-speaker', DosSpeaker);
