<?xml version="1.0" ?>
<PresetXMLTree version="1">
    <PluginVendor>Quenfield</PluginVendor>
    <PluginName>Morvane</PluginName>
    <PluginVersion>1.3.1</PluginVersion>
    <Preset name="Stored">
        <Parameter>
            <Param name="Gain" val="4.500000" />
            <Param name="Mode" val="0.000000" />
            <Param name="Bypass" val="1.000000" />
            <Param name="GUI Scale" val="1.250000" />
        </Parameter>
    </Preset>
</PresetXMLTree>
