#pragma once
// The secant window: secant method and regula falsi, one step per click.
#include <QMainWindow>

class TForm4 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
};

extern TForm4* Form4;
