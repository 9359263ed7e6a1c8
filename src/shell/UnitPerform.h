#pragma once
#include "shell/UnitTransparent.h"
#include "platform/ClickLabel.h"
#include "app/PerformanceScores.h"
#include "app/UpdateCheck.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

// The about box: version information with the update button and the version
// history, the authors, and a rating of this computer for video analysis.
// Created when needed, shown modally over the dimming overlay, freed on close.
class TFormPerformance : public DimmedDialog
{
    Q_OBJECT
public:
    explicit TFormPerformance(QWidget *parent = nullptr);

    QFrame *ScrollBox1;             // main panel
    ClickLabel *ImageLumo_p;
    QPushButton *Btn_Version, *Btn_Autores, *Btn_Rendim;
    QFrame *Panel_Info;
    QLabel *LabelTitulo1, *LabelTitulo2, *LabelVersion1, *LabelVersion2, *LabelEdicion1, *LabelEdicion2;
    QLabel *LabelIdioma1, *LabelIdiomaWin2;
    QPushButton *Btn_HistorialActualizaciones;
    QPlainTextEdit *MemoHistorialVersiones;
    QFrame *Panel_Autores;
    QPlainTextEdit *Memo_Autores;
    QFrame *Panel_Rendimiento;
    QLabel *PanelRendim;            // "Procesando..."
    QScrollArea *ScrollBox_Rendim;
    ClickLabel *Img_Perform;
    QPushButton *Btn_Actualizacion;
    ClickLabel *LabelAvisoLegal;
    QFrame *Panel_UPDATE;
    ClickLabel *Image_Update;
    QLabel *LabelVer_Update, *LabelPregunta_Update;
    QPushButton *BitBtnAceptarU;

    // Opens on the update panel (a newer version is known).
    void ShowUpdatePanel();

    void Btn_VersionClick();
    void Btn_AutoresClick();
    void Btn_RendimClick();
    void Btn_ActualizacionClick();
    void Btn_HistorialActualizacionesClick();
    void BitBtnAceptarUClick();

    // The last rating shown on the performance page.
    const PerformanceReport &LastReport() const { return m_report; }
    bool VersionCheckRunning() const { return m_checker->Running(); }

signals:
    void versionCheckDone();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SelectTab(QPushButton *tab, QWidget *page);
    void VersionCheckFinished(const UpdateCheckResult &result);
    void Panel_UPDATEResize();
    void DrawPerformance();

    UpdateChecker *m_checker;
    PerformanceReport m_report;
};

// The performance page's picture: the overall heading and bar, then one row
// per criterion with its colour square, label, value, track and score.
QImage DrawPerformanceImage(const PerformanceReport &report, int width);
