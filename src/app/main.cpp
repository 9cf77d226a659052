#include <QApplication>

#include "app/form1.h"
#include "app/form2.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  pp::TForm1 form1;
  pp::Form1 = &form1;
  pp::TForm2 form2;
  pp::Form2 = &form2;
  form1.show();
  int result = application.exec();
  pp::Form2 = nullptr;
  pp::Form1 = nullptr;
  return result;
}
