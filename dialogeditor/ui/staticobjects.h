#pragma once
// Joins the dialog editor's text, frame, picture, slider and live-window object classes to the run-time
// class registry (with the form model's and the control classes), so that stored forms and undo copies
// create them by name.
void RegisterStaticObjectClasses();
