-- ardour7-lua list_plugins.lua: prints the plugins named Torvane that Ardour lists, with their
-- type. Ardour notes new VST3 bundles in its scan log on such a run; its scanner then describes them.
AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:start (false)
for p in ARDOUR.LuaAPI.list_plugins ():iter () do
	if string.find (p.name, "Torvane") then print ("PLUGIN", p.name, p.type) end
end
