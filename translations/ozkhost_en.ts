<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>OzkCommandLine</name>
    <message>
        <location filename="../apps/ozkhost/gui/command_line.cpp" line="31"/>
        <source>Type a command, a LISP expression or an answer; Esc cancels</source>
        <translation>Type a command, a LISP expression or an answer; Esc cancels</translation>
    </message>
</context>
<context>
    <name>OzkLayersPanel</name>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="47"/>
        <source>Layer</source>
        <translation>Layer</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="47"/>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="47"/>
        <source>Frozen</source>
        <translation>Frozen</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="47"/>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="99"/>
        <source>Locked</source>
        <translation>Locked</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="47"/>
        <source>Colour</source>
        <translation>Colour</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="54"/>
        <source>The drawing&apos;s layers: a change is a -LAYER command, which U takes back</source>
        <translation>The drawing&apos;s layers: a change is a -LAYER command, which U takes back</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="94"/>
        <source>The current layer</source>
        <translation>The current layer</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="97"/>
        <source>Shown (on) or not (off)</source>
        <translation>Shown (on) or not (off)</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="98"/>
        <source>Frozen: not shown, not converted</source>
        <translation>Frozen: not shown, not converted</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="103"/>
        <source>Double-click to choose the colour number</source>
        <translation>Double-click to choose the colour number</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="142"/>
        <source>Layer colour</source>
        <translation>Layer colour</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/layers_panel.cpp" line="142"/>
        <source>Colour number of %1 (1-255):</source>
        <translation>Colour number of %1 (1-255):</translation>
    </message>
</context>
<context>
    <name>OzkMainWindow</name>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="78"/>
        <source>Command line</source>
        <translation>Command line</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="86"/>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="117"/>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="118"/>
        <source>&amp;New</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="119"/>
        <source>&amp;Open...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="120"/>
        <source>Open &amp;Recent</source>
        <translation>Open &amp;Recent</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="121"/>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="122"/>
        <source>Save &amp;As...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="123"/>
        <source>Export &amp;PDF...</source>
        <translation>Export &amp;PDF...</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="124"/>
        <source>&amp;Close</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="126"/>
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="127"/>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="128"/>
        <source>&amp;Undo</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="129"/>
        <source>&amp;Redo</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="135"/>
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="138"/>
        <source>Zoom &amp;Extents</source>
        <translation>Zoom &amp;Extents</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="139"/>
        <source>Zoom &amp;Previous</source>
        <translation>Zoom &amp;Previous</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="141"/>
        <source>&amp;Light Background</source>
        <translation>&amp;Light Background</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="149"/>
        <source>Show Line&amp;weights</source>
        <translation>Show Line&amp;weights</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="163"/>
        <source>A command is running: finish it or press Esc first.</source>
        <translation>A command is running: finish it or press Esc first.</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="178"/>
        <source>Open drawing</source>
        <translation>Open drawing</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="178"/>
        <source>DXF drawings (*.dxf);;All files (*)</source>
        <translation>DXF drawings (*.dxf);;All files (*)</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="193"/>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="198"/>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="214"/>
        <source>DXF %1 (*.dxf)</source>
        <translation>DXF %1 (*.dxf)</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="201"/>
        <source>Save drawing as</source>
        <translation>Save drawing as</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="236"/>
        <source>Save changes to %1?</source>
        <translation>Save changes to %1?</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="239"/>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="240"/>
        <source>Don&apos;t save</source>
        <translation>Don&apos;t save</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="241"/>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="294"/>
        <source>Export PDF</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="294"/>
        <source>PDF files (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <location filename="../apps/ozkhost/gui/main_window.cpp" line="334"/>
        <source>%1 (read-only)</source>
        <translation>%1 (read-only)</translation>
    </message>
</context>
</TS>
