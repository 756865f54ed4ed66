#pragma once

/// The hourglass pointer: on keeps the screen's mouse pointer and shows the hourglass (nothing
/// when the hourglass is already shown, so nested calls keep the pointer kept first); off puts
/// back the kept pointer (the default pointer when none was kept).
void ImpostaClessidra(bool pbAttiva);

/// The screen's mouse pointer as the legacy code numbers it: 0 default, 1 arrow, 3 text
/// cursor, 11 hourglass, 13 arrow and hourglass, ...
int PuntatoreSchermo();
void ImpostaPuntatoreSchermo(int codice);
