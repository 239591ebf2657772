#pragma once
// Joins the painted control objects of the dialog editor (button family, push button, combo box, edit
// and list box) to the run-time class registry, with the form model's control classes.
void RegisterPaintedControlClasses();
