ardour {
	["type"]    = "dsp",
	name        = "Torvane Test Generator",
	category    = "Utility",
	license     = "MIT",
	author      = "Torvane tests",
	description = [[Sends one of every kind of MIDI message five times a second]]
}

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = -1, audio_out = -1 }, }
end

local messages = {
	{ 0x90, 60, 100 }, { 0x80, 60, 0 }, { 0xA0, 60, 50 }, { 0xB0, 7, 100 }, { 0xC0, 5 }, { 0xD0, 90 },
	{ 0xE0, 0, 80 }, { 0xF2, 0, 1 }, { 0xF8 }, { 0xFA }, { 0xF0, 0x7D, 0x01, 0xF7 },
}
local elapsed = 0
local rate = 48000

function dsp_init (r)
	rate = r
end

function dsp_run (ins, outs, n_samples)
	for c = 1, #outs do
		if ins[c] ~= outs[c] then ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples) end
	end
	elapsed = elapsed + n_samples
	if elapsed < rate / 5 then return end
	elapsed = 0
	for i, m in ipairs (messages) do
		midiout[i] = { time = 1, data = m }
	end
end
