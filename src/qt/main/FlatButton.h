#pragma once
// A flat push button as the templates mean it: no raised bevel, but still a
// visible one-pixel frame, a lighter face under the mouse, a sunken one while
// pressed and a dotted focus mark, so people see that it is a button and which
// button Space presses.

#include <QPushButton>

class CFlatButton : public QPushButton {
    Q_OBJECT
public:
    explicit CFlatButton(QWidget* pParent = nullptr);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};
