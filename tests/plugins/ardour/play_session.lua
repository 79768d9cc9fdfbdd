-- ardour7-lua play_session.lua <session folder> <plugin name> <LV2|VST3>
-- Makes a session with one MIDI track: our test generator, the plugin, then Ardour's MIDI monitor.
-- Rolls for a second and a half, prints "ARRIVED" and the status bytes the monitor saw after the
-- plugin (channel messages by kind), and saves.
local folder, name, format = arg[1], arg[2], arg[3]
AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:start (false)
assert (AudioEngine:running (), "the dummy engine did not start")
local s = create_session (folder, "host", 48000)
assert (s, "no session")

local kind = format == "LV2" and ARDOUR.PluginType.LV2 or ARDOUR.PluginType.VST3
local id = nil
for p in ARDOUR.LuaAPI.list_plugins ():iter () do
	if p.name == name and p.type == kind then id = p.unique_id end
end
assert (id, "Ardour does not list " .. name .. " as " .. format)

local track = s:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1), ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
	true, ARDOUR.PluginInfo (), nil, nil, 1, "Monitor", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
local route = track:front ()
local generator = ARDOUR.LuaAPI.new_luaproc (s, "Torvane Test Generator")
local plugin = ARDOUR.LuaAPI.new_plugin (s, id, kind, "")
local monitor = ARDOUR.LuaAPI.new_plugin (s, "ACE MIDI Monitor", ARDOUR.PluginType.Lua, "")
assert (not generator:isnil () and not plugin:isnil () and not monitor:isnil (), "a plugin did not load")
route:add_processor_by_index (generator, 0, nil, true)
route:add_processor_by_index (plugin, 1, nil, true)
route:add_processor_by_index (monitor, 2, nil, true)

s:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep (1500000)
s:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)

-- The monitor keeps the last 60 events, three bytes each, after an index.
local events = monitor:to_insert ():plugin (0):to_luaproc ():shmem ():to_int (1):array ()
local seen = {}
for i = 1, 60 do
	local status = events[(i - 1) * 3 + 1]
	if status and status > 0 then seen[status >= 0xF0 and status or (status & 0xF0)] = true end
end
local list = {}
for status, _ in pairs (seen) do table.insert (list, string.format ("%02X", status)) end
table.sort (list)
print ("ARRIVED " .. table.concat (list, " "))
ARDOUR.LuaAPI.usleep (200000)
s:save_state ("", false, false, false, false, false)
close_session ()
