// The scene window as films play in it: a 640 by 480 picture box at its origin.
#pragma once
#include "runtime/forms.h"

class FilmScene : public rt::Form {
 public:
  rt::PictureBox Picture1{this};
  void InitializeComponent() override {
    SetClientSize(640, 480);
    Picture1.Move(0, 0, 640, 480);
    Picture1.SetAutoRedraw(true);
  }
};
