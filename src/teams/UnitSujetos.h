#pragma once
#include "platform/FileDialogs.h"
#include "platform/TextTable.h"
#include "platform/DimmedDialog.h"
#include "platform/ClickLabel.h"
#include "teams/TeamSeasonText.h"

#include <QDate>
#include <QMap>
#include <QRect>
#include <QSet>
#include <QDialog>
#include <QStringList>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <optional>

class ClickLabel;
class QCalendarWidget;
class QComboBox;
class QDropEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QTreeWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QPoint;
class QTreeWidgetItem;
class QUrl;

// The teams dialog: sign-in (user profile, own team, season, access key), own
// team, rival teams, the fixture of a calendar day, the team's web address,
// favourite links, and the choice of a profile before the options or the
// comments window. The job is the main window's SujetosMode, which the
// caller sets before creating the dialog and which can change while it is
// open (-1 -> 2 or 3, 1 -> 2, 5 <-> 6).
class TFormSujetos : public DimmedDialog
{
    Q_OBJECT
public:
    explicit TFormSujetos(QWidget *parent = nullptr);
    ~TFormSujetos() override;

    // The mode the dialog was created in.
    int SujetosMode = 0;

    // Lays the dialog out for a mode (which pages show, sizes, header).
    void ShowSujetosMode(int mode);
    // The accept button's commit for the current mode.
    void BitBtnAceptarSClick();

    // ---- sign-in and profiles ----
    void FCB_Select_UsuarioEquipoChange();
    void CreateUserProfile();
    void Btn_MenosUsuarioClick();
    void Btn_MasUsuarioClick();
    void FCB_EquipoChange();
    void FCB_TemporadaChange();
    void Btn_PasswordClick();
    void Btn_MasCompeticClick();
    void Edit_Nuevo_EquipoTempChange();
    void Edit_Nuevo_TempEquipoChange();
    void BtnNuevoEquipoTempClick();
    void Btn_PanelGrabacionClick();
    // The list panel's minus button: the chosen team-season (sign-in), the
    // selected competition type (fixture and own-team pages) or the
    // selected rival's folder (rival page).
    void Btn_MenosCompeticClick();
    // Season dates on the own-team page: `which` 1 start, 2 end.
    void SeasonDateClick(int which);
    void CalendarIniFinClick(QDate day);
    void HideDatePicker();
    void Btn_EquipoPropioClick();
    void Btn_EquiposRivalesClick();
    // ---- the record shown (own team and rival pages) ----
    // What the page shows is in the dialog's tables before the page shows
    // another record (another rival, a new or deleted one, another page,
    // "Aceptar", the close, Escape): the squad the tree holds (its players,
    // their values and their order) goes back into HG_Jug_FormSuj, its team
    // marked changed, whenever it differs from what is there. Nothing skips
    // it: ListsUpdating only keeps the change handlers from refilling the
    // page while a list is rebuilt. (The team's own values reach HG_Equipos
    // as they are edited.)
    void CommitShownRecord();
    // The one way the rival page shows another rival (none for null): what
    // it shows committed first, the entry made current, the rival shown
    // (read from its file when first shown) and, on the squad page, its squad.
    void ShowRival(QTreeWidgetItem *entry);
    // The squad tree holds no team's squad any more (nothing to commit).
    void ForgetSquad();
    // Whether "Aceptar" would store something the files do not hold yet.
    bool HasUnsavedEdits();
    // Leaving without "Aceptar" (the close, Escape): with unsaved edits the
    // user is asked, as the analysis window asks, whether to keep them ("Sí"
    // runs "Aceptar", "No" leaves them, "Cancelar" stays). False while the
    // dialog stays open.
    bool MayLeave();

    // ---- controls ----
    QLabel *FlatPanelSujetos;     // header: the job's title
    QLabel *Image1;               // busy animation at the header's right end
    QTimer *Timer4;
    QFrame *PanelDatosRegistro;   // data panel
    QFrame *Panel_Botones_FormSujetos;
    QPushButton *BitBtnAceptarS;  // Tag 1 "Aceptar", 0 "Cancelar"
    QPushButton *BitBtnAyudaS;
    QPushButton *BtnNuevoEquipoTemp; // "Nuevo": creates the named team-season

    // User panel.
    QFrame *Panel_Usuario, *MiniPanel_Usuario;
    QLabel *MiniPanel2_Usuario;
    ClickLabel *LabelMiniPanel_Usuario;
    QComboBox *FCB_Select_UsuarioEquipo;
    QLineEdit *Edit_Nuevo_UsuarioEquipo;
    QToolButton *Btn_MasUsuario, *Btn_MenosUsuario, *Btn_PanelGrabacion;
    QToolButton *Btn_Usuario, *Btn_NuevoUsuario, *Btn_Herramientas;

    // Team, season, crest and key.
    QFrame *MiniPanel_Equipo;
    QLabel *MiniPanel2_Equipo;
    ClickLabel *LabelMiniPanel_Equipo;
    QComboBox *FCB_Equipo;
    QLineEdit *Edit_Nuevo_EquipoTemp;
    QToolButton *Btn_MasCompetic, *Btn_MenosCompetic;
    QFrame *MiniPanel_Temporada;
    QLabel *MiniPanel2_Temporada;
    ClickLabel *LabelMiniPanel_Temporada;
    QComboBox *FCB_Temporada;
    QLineEdit *Edit_Nuevo_TempEquipo;
    QLabel *Label_Inicio0, *Label_Inicio1, *Label_Final0, *Label_Final1; // season dates
    QCalendarWidget *CalendarIniFin; // picks a season date (Label_Inicio0's Tag: 1 start, 2 end)
    QLabel *ImgEscudoEquipoTemp;
    QFrame *MiniPanel_EquipoLocal; // key panel at sign-in, home team of a fixture
    QLabel *Label_CA;
    QLineEdit *Edit_Password;
    QPushButton *Btn_Password;     // "Proteger con Clave"

    // Pages of the other jobs.
    QFrame *Panel_EPropio_Rivales; // chooser between own team and rivals
    QPushButton *Btn_EquipoPropio, *Btn_EquiposRivales;
    QLabel *Image_EscudoEPropio;          // the own team's crest over its button
    QLabel *MiniPanel2_Rivales;           // the rival list's title "Equipos rivales"
    QPushButton *Btn_GuardarCambiosEquipos; // hidden; enabled after a rival is named
    QFrame *Panel_Menu_Equipo;
    QFrame *Panel_TW_Competic;
    QTreeWidget *TreeView_Competic;
    QFrame *MiniPanel_Resultado, *MiniPanel_EquipoVisitante;
    QLineEdit *Edit_Resultado;
    QComboBox *FCB_ELocal, *FCB_EVisitante;
    QFrame *PanelObservaciones;
    QPlainTextEdit *MemoGrupoSujetos;
    QLabel *Img_EscudoEA, *Img_EscudoEB;
    QPushButton *Btn_CrearLumo_desdeCompetic, *Btn_InformesTecnicos;
    QPushButton *Btn_Informe_Rival0, *Btn_Informe_PlanJuego0, *Btn_Informe_Equipo0;
    QFrame *MiniPanel_LogoEquipo, *MiniPanel_TempColor, *MiniPanel_NCorto, *MiniPanel_Pais, *Panel_CampoJuego;
    QFrame *Panel_Web;                    // the web address on the own-team and rival pages
    QLineEdit *Edit_URL;
    QFrame *Panel_Icon, *Panel_Descripcion;
    QLineEdit *Edit_LinkDescripcion;      // a favourite's description; Tag 1: an existing one is edited
    QTreeWidget *TreeView_Plantilla;
    QPlainTextEdit *Memo_CampoJuego;      // the own team's pitch
    QLabel *ImageEscudoGrupo;             // crest in MiniPanel_LogoEquipo
    // The competition panel (the pages that show it place it).
    QLabel *Label_TipoCompetic;           // the competition shown
    QFrame *Competicion_Color;            // its colour
    QLabel *Image_Icon;                   // its logo, in Panel_Icon
    QToolButton *Btn_EditCompetic;        // fixture page: edits the competition types
    QLabel *MiniPanel2_EquipoLocal;       // fixture page: the home panel's title
    // Fixture page: the home, away and result panels show their value as a
    // caption; a click on the panel opens its box again.
    ClickLabel *LabelMiniPanel_EquipoLocal, *LabelMiniPanel_EquipoVisitante, *LabelMiniPanel_Resultado;
    QFrame *Panel_NivelCompetic;          // its level
    QRadioButton *FRB_Local, *FRB_Nacional, *FRB_Internacional;
    // The team menu of the own-team and rival pages: each button shows its
    // highlighted twin (name + "2") under the pointer, which takes the click.
    QPushButton *Btn_Menu_Equipo, *Btn_Menu_Plantilla, *Btn_Menu_Stat, *Btn_Menu_Video;
    QPushButton *Btn_Menu_Equipo2, *Btn_Menu_Plantilla2, *Btn_Menu_Stat2, *Btn_Menu_Video2;
    QLabel *Menu_Selecc;                  // marker of the page shown

    // ---- the team's values on the own-team and rival pages ----
    QFrame *Equipo_Color1, *Equipo_Color2, *Equipo_Color3; // in MiniPanel_TempColor; #F7F7F7 = none
    QLabel *Image_BanderaPais;            // the country's flag, in MiniPanel_Pais
    QLabel *Label_Pais;                   // MiniPanel_Pais's caption: the country code (hint: its name)
    QLabel *Label_NCorto;                 // MiniPanel_NCorto's caption: the short name
    QLineEdit *Edit_NCorto;               // its editor (3 characters, upper case)
    ClickLabel *Label_Edit_URL;           // the web address shown (Edit_URL edits it)
    QToolButton *Btn_Selec_Link;          // opens the address
    // The flag chooser: node 0 empty, node i the country item i. Tag 3: a
    // team's country, 2: a player's nationality.
    QFrame *Panel_ElegirIconoEquipo;
    QTreeWidget *TreeView_Banderas;
    void BuildFlagTree();
    // Shows the chooser at `left`, under the flag `anchor` (in the dialog's
    // coordinates) or, without room there, over it: never over the dialog's
    // buttons, shortened when neither side has its full height. Escape closes it.
    void ShowFlagList(const QRect &anchor, int left);
    // The swatch n (1-3): colour dialog, column 3 + n and Modificado.
    void Equipo_ColorClick(int n);
    void Image_BanderaPaisClick();
    // Double-click or Enter in the flag tree.
    void TreeView_BanderasChoose();
    void MiniPanel_NCortoClick();
    void Edit_NCortoExit();
    // A click on the web address (or its panel) opens its editor.
    void WebAddressClick();
    void Edit_URLExit();
    void Btn_Selec_LinkClick();
    // Shows the team of HG_Equipos' row (the own team 1, a rival's row) in
    // the page's fields; reset values for a row < 1. A rival whose file
    // could not be read is shown unchangeable: nothing typed for it could be
    // saved.
    void ShowTeamRow(int row);
    // The row the page's editors write: 1 on the own-team page, the selected
    // rival's on the rival page, -1 otherwise.
    int EditedTeamRow() const;

    // The competition panel shows nothing: no name, grey swatch, default
    // logo, level "Local/Regional".
    void ResetCompetitionPanel();

    // Field colours back to rest (the date picker hidden, the key field grey).
    void ResetFieldColors();
    // The football glyphs on "Vídeo-Análisis" and "Informes Técnicos"
    // (larger under the pointer); only the glyph shows at rest.
    void UpdateActionGlyphs();

    // ---- pictures, fixture date, competition box, new reports ----
    // The crest (ImageEscudoGrupo) or a competition's logo (Image_Icon)
    // chosen, shown and copied into the team-season's (rival page: the
    // rival's) folder.
    void ImageEscudoGrupoClick();
    void Image_IconClick();
    // Fixture page: the header opens the date picker; a double-click there
    // gives the fixture the picked day, which the accept moves it to.
    void FixtureDateClick();
    void MoveFixture(QDate day);
    // The competition box changed (fixture and own-team pages).
    void CompetitionBoxChange();
    // The three new-report buttons: 1 rival, 2 game plan, 3 own team.
    void NewReportClick(int kind);
    // Fixture page: the day's fixture (line -1: none) fills the fields.
    void ShowDayFixture(int line, const QString &competition, const QString &home, const QString &away,
                        const QString &score, const QString &observations);
    // Leaving the home or away box: its name settled (blanks none, the
    // list's spelling), then its crest.
    void SettleTeamName(QComboBox *side);

    // ---- rival teams and competition types (the list TreeView_Competic) ----
    bool ListsUpdating = false;       // a list is being rebuilt: its change handlers refill nothing (they still commit)
    bool CompetitionAdding = false;   // a competition type is being added
    // A list entry chosen: a rival (rival page) or a competition type.
    void TreeView_CompeticChange();
    // An entry named in place: a new rival, or a competition type renamed.
    void TreeView_CompeticEdited(QTreeWidgetItem *item);
    // Shows the current row of HG_Equipos, reading the rival's file first
    // when it is not loaded yet; a file that cannot be read is named, with
    // why, and kept.
    void HG_EquiposClick();
    // Fixture page: a press on a crest makes the typed opponent a rival (its
    // folder and row, after asking) and sets its crest.
    void FixtureCrestPress(bool home);
    QStringList MemoDatosEquipoTemp;  // a rival's file text while it is read
    // Competition types (own-team page and the fixture page's editing view).
    void Competicion_ColorClick();
    void Btn_EditCompeticClick();
    // A dragged type dropped at `at` (list coordinates): moved by the drop
    // rules, the competitions section rewritten in list order.
    void CompetitionDrop(const QPoint &at);
    // The list's drag events: only its own entries (`fromList`) on the
    // own-team and fixture pages are taken.
    void CompetitionDragEvent(QDropEvent *drop, bool fromList);
    // HG_Competiciones in the list's order, one row per entry, the entries
    // numbered by their rows again.
    void CompetitionsFollowList();

    // ---- web address and favourites (UnitSujetosLinks.cpp) ----
    // Modes 4 to 6 edit one address in MiniPanel_EquipoVisitante; modes 5
    // and 6 add the identifier (Edit_Resultado, 14 characters) and the
    // description of a favourite, and Btn_Equipo switches between them.
    QLabel *MiniPanel2_EquipoVisitante;   // the address panel's title
    QPushButton *Btn_Equipo;              // on the button panel: web <-> document favourite
    FileDialog *Dlg_Select_Link;          // mode 6: the document picker
    // The favourite openers: `tag` 0 a new favourite, 1 the tile with these
    // values is edited (header 2174, no kind switch).
    void PrepareFavourite(int tag, const QString &identifier, const QString &description, const QString &target);
    void Edit_URLChange();
    void Btn_EquipoClick();
    // Opens the typed (or the club's) address in mode 5, picks a document in
    // mode 6; the own-team and rival pages open their address.
    void SelectLinkClick();

    // ---- squad page (UnitSujetosSquad.cpp) ----
    QFrame *PanelDatosSujeto;             // the squad panel
    QToolButton *Btn_MasPlantilla, *Btn_MenosPlantilla;
    QMenu *PopupMenu_TreeViewEquipo;      // "Adelantar", "Retrasar": always on the squad tree
    QAction *AdelantarJugador1, *RetrasarJugador1;
    // Each value shows on its caption panel; its editor lies over it.
    ClickLabel *Panel_Identificacion, *Panel_Dorsal, *Panel_Nombre, *Panel_Apellidos, *Panel_Nacimiento,
        *Panel_Talla, *Panel_Peso, *Panel_Demarcacion;
    QLineEdit *Edit_Jug_Seleccionado, *EditDorsal, *EditNombre, *EditApellidos, *EditEdad, *EditAltura, *EditPeso;
    QComboBox *FCB_Demarcacion, *FCB_Demarcacion2;
    QFrame *MiniPanel_Actualizado;        // holds the photo and the nationality
    ClickLabel *Panel_Nacionalidad;       // caption: the code; hint: the country's name
    ClickLabel *Image_IconoEquipo;        // the nationality's flag
    QFrame *Panel_FotoJug;
    ClickLabel *ImageFotoSujeto;          // the photo; hint: its file name
    QPlainTextEdit *MemoObservaciones;    // the player's observations

    // "Plantilla" on the team menu: the squad page of the team shown.
    void Btn_Menu_Plantilla2Click();
    // The players of `team` into HG_Jug_EquipoActual and the squad tree.
    void FillSquadTree(const QString &team);
    void TreeView_PlantillaChange();
    void HG_Jug_EquipoActualClick();
    void ClearPlayerFields();
    void Btn_MasPlantillaClick();
    void Btn_MenosPlantillaClick();
    void PopupMenu_TreeViewEquipoPopup();
    void AdelantarJugador1Click();
    void RetrasarJugador1Click();
    // A squad entry dragged onto `target` (null: beside the entries).
    void TreeView_PlantillaDragDrop(QTreeWidgetItem *target);
    void Image_IconoEquipoClick();
    void ImageFotoSujetoClick();
    // The folder of the shown team's photos: the team-season's for the own
    // team, the rival's below "Team_DataBase" for a rival.
    QString PlayerPhotoFolder() const;

    // Working copies of the teams and players tables (modes 2 and 3).
    TextTable HG_Equipos{15, 500};
    TextTable HG_Jug_FormSuj{15, 1};
    TextTable HG_Jug_EquipoActual{15, 1};

    // Names of the page panels a mode shows (the layout's table).
    static QStringList PagesOfMode(int mode);
    static QStringList AllPages();

    // The header in the theme's accent colour with the text colour its
    // lightness chooses (the busy image inside keeps no frame of its own).
    void PaintHeader(const QColor &accent);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Escape in the key field leaves the key (its own handler); an open
    // list or picker takes it to close; elsewhere it is the page's cancel:
    // the sign-in is left, and a page with unsaved edits asks first
    // (MayLeave), so that every page can be left without a window manager
    // and nothing typed is lost to the key.
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    bool m_filtering = false; // the event filter acts from the end of building to the start of destruction
    int Mode() const;
    void FormActivate();
    void Timer4Timer();
    void ArrangeKeyPanel();
    // The key label's text ("Clave de acceso:" or "Repetir Clave"), the
    // panel arranged again so that the whole text shows.
    void SetKeyLabel(const QString &text);
    void SetHeader(const QString &text);
    void PlaceBusyImage();
    void ShowProfileButtons(bool profileActive);
    void ShowPendingClipsButton(int pending);
    void RefillProfiles();
    void ChooseOnlyProfile();
    QString ChosenTeam() const;
    QString ChosenSeason() const;
    bool PairFolderExists() const;
    void ExaminePair();
    void NamesChanged(bool seasonField);
    void AccessKeyPrompt();
    void ShowCrestThumbnail(const QString &path);
    void ShowKeyButton(bool enabled);
    void EditPasswordKey(int key);
    void WrongKey();
    // The two entries of a new key differ: say so, the repeat field waits.
    void KeysDiffer();
    // A new team-season's name cannot become its folder: say why, keep the names.
    void RefuseTeamSeasonName(const QString &why);
    void AskKeyAgain();
    // Sign-in commit pieces.
    void CommitSignIn();
    bool LoadChosenTeamSeason();
    void OpenTeamSeason();
    // The main window shows the team-season just loaded: its team, colours,
    // desk and calendar.
    void ShowTeamSeasonOnDesk(const QString &team, const TeamSeasonData &data);
    // The sign-in left without opening a team-season: the profile of before
    // again, and, when one made here was loaded in its place, the
    // team-season open before read again from its file (or none open).
    void ReturnToWhatWasOpen();
    // A new team-season's name on the desk's calendar title, its first
    // month not chosen yet.
    void NameNewSeasonOnDesk(const QString &season);
    // A team-season made here (new or a copy) and loaded while its own-team
    // page opens: the desk shows it, and so does the dimming behind this
    // dialog, taken anew, instead of the team-season open before.
    void ShowMadeTeamSeasonOnDesk(const QString &team, const QString &season, const TeamSeasonData &data);
    void EndCommit();
    bool CommitFixture();
    bool CommitOwnTeam();
    bool CommitRivals();
    bool CommitWeb();
    bool CommitLink();
    void CreateLinkControls();
    // Lays out modes 4 to 6; returns the data panel's place.
    QRect LayoutLinkPage(int mode);
    // Mode 4: the address label's click and the editor's leaving.
    void OpenWebEditor();
    void LeaveWebEditor();
    QLabel *m_buttonsCaption = nullptr;   // the button panel's caption
    void CommitProfileChoice();
    void CreateEmptyTeamSeason();
    // "Nuevo" for a listed team: the latest season copied, or false when it
    // could not be (said and logged; the page stays on the sign-in).
    bool CopyLatestSeason(const QString &team, const QString &latest, const QString &season);
    // The latest season's own key, asked when it has one before anything of
    // it is copied: false (said on a wrong key) when it was not given.
    bool LatestSeasonKeyGiven(const QString &team, const QString &latest);
    // A copy made by this dialog and not yet accepted on its own-team page
    // holds nothing of the user's: leaving without saving takes it away.
    void DropUnsavedCopy();
    // The open team-season, when it is `gone` (deleted), is open no more:
    // its name, key and text forgotten, the main window back at its start.
    void CloseGoneTeamSeason(const TeamSeasonPlace &gone);
    // No team-season open any longer: its name, key, text and tables
    // forgotten, the main window back at its start.
    void CloseOpenTeamSeason();
    // Sign-in: no team-season chosen (boxes, labels, key and crest emptied).
    void ForgetTeamSeasonChoice();
    // The profile a new team-season is made for becomes the current user.
    void TakeProfileForNewTeamSeason();
    // Team menu, competition panel and date picker (UnitSujetosMenu.cpp).
    void CreateTeamPageControls();
    bool TeamPageEvent(QObject *watched, QEvent *event);
    // "Estadísticas" and "Videoteca".
    void TeamMenuOtherPage(QPushButton *twin);
    void Panel_Menu_EquipoResize();
    // The season panel's title, box, label, new-season field and dates.
    void MiniPanel_TemporadaResize();
    // The pointer over the dialog itself: the page's menu twin shows again.
    void FormMouseMove();
    // Only the twin of menu page `page` (1 team .. 4 video library) shows.
    void ShowMenuTwin(int page);
    // Squad page (UnitSujetosSquad.cpp).
    void CreateSquadControls();
    void LayoutSquadPanel();
    bool SquadEvent(QObject *watched, QEvent *event);
    // The team shown: the own team, or the selected rival.
    QString ShownTeamName() const;
    void MarkShownTeamModified();
    // The selected squad entry's row of HG_Jug_EquipoActual (-1: none).
    int SelectedPlayerRow() const;
    void SetPlayerCell(int column, const QString &value);
    void OpenPlayerEditor(QLineEdit *editor, const QString &text);
    void LeavePlayerEditor(QLineEdit *editor, ClickLabel *caption, const QString &shown);
    void ShowAgeHint(const QString &birthDate);
    void BuildPositionLists();
    void LeavePositionCombo(QWidget *now);
    void SportingNameLeft();
    void MoveSquadEntry(int from, int to);
    void ChooseNationality(QTreeWidgetItem *node);
    // Key filters and hover looks (UnitSujetosGuards.cpp).
    void InstallFieldGuards();
    bool GuardEvent(QObject *watched, QEvent *event);
    void PickPicture(bool logo);
    // The fixture record of `day` from the page's fields, as the accept writes it.
    QString FixtureRecord(const QString &day) const;
    // Fixture page: Enter, leaving and the crest of the home and away boxes.
    void InstallFixtureHandlers();
    bool FixtureEvent(QObject *watched, QEvent *event);
    // The own-team and rival pages' values (UnitSujetosOwnTeam.cpp).
    void CreateTeamDataControls();
    bool TeamDataEvent(QObject *watched, QEvent *event);
    void LayoutTeamDataPanels();
    void MarkTeamModified(int column = -1, const QString &value = QString());
    TeamSeasonHeader OwnTeamHeader() const;
    void ShowFixtureCrest(QComboBox *side);
    // Fixture page: a box's value shown as its panel's caption, the box
    // hidden while it holds text; opening puts the caption back in the box.
    void SettleFixtureBox(QWidget *box);
    // The fixture page's panels at rest or while the competition types are
    // edited (`editing`): nothing covers another.
    void PlaceFixturePanels(bool editing);
    void OpenFixtureBox(QWidget *box);
    ClickLabel *FixtureCaption(const QWidget *box) const;
    void UpdateReportButtons();
    void DeleteTeamSeason();
    void DeleteCompetitionType();
    void DeleteRival();
    void AddRival();
    void CreateCompetitionControls();
    void LayoutCompetitionPanel(bool editing);
    void PaintCompetitionSwatch(QTreeWidgetItem *item);
    void AddCompetition();
    void RenameCompetition(QTreeWidgetItem *item);
    bool CompetitionEvent(QObject *watched, QEvent *event);
    void CloseCompetitionEditing();
    void NameRival(QTreeWidgetItem *item);
    // The rival page's colours, country and short-name panels from `left` on.
    void LayoutRivalValuePanels(int left);
    QTreeWidgetItem *AddRivalEntry(const QString &name, int row);
    // The name the dialog's tables know a rival entry by: its own, or the
    // key of the new rival still waiting for one (kUnnamedRivalKey).
    QString RivalKey(const QTreeWidgetItem *entry) const;
    // The rival entry shown and its name opened for typing.
    void EditRivalName(QTreeWidgetItem *entry);
    // The rival page shows the new rival still unnamed: its name is opened
    // for typing (true), as what is asked of it needs the name first.
    bool NameShownRivalFirst();
    // The rows of rivals "+" added that the user has not named yet.
    QSet<int> UnnamedRivalRows() const;
    // The rival "+" added and the user has not named yet (one at most).
    QTreeWidgetItem *UnnamedRivalEntry() const;
    // Whether the unnamed rival's row (or its squad) holds anything typed.
    bool UnnamedRivalHoldsData(int row) const;
    // "Aceptar" with an unnamed rival that holds typed data: the user is
    // asked to name it (true: the accept stops, its name is open for typing)
    // or to let it go.
    bool NameUnnamedRivalFirst();
    // The fixture given `day`: a day holding another fixture asks whether
    // this one replaces it or both stay as they were (false: the move is
    // not made).
    bool FixtureDayFree(const QString &day);
    // What the page showed when it was opened (fixture, own team, links),
    // the competition types among it on the pages that edit them.
    QString OpenedPageState() const;
    // The page is opened: what it shows noted, and the competition types
    // kept to be put back when the dialog is left without "Aceptar".
    void NotePageOpened();
    void LayoutButtons();
    void SetAcceptLook(bool accept);
    void RestoreOverlay();
    void ShowTeamChoice(bool profileActive);

    std::optional<TeamSeasonText> m_keyText; // the chosen team-season's stored key
    QString m_newKey;      // first entry of a new key waiting to be repeated
    std::optional<TeamSeasonData> m_data; // the open team-season's values (modes 1 and 2)
    std::optional<TeamSeasonPlace> m_unsavedCopy; // the latest season copied, its own-team page not accepted yet
    bool m_fromSignIn = false;
    QString m_userAtOpen;  // modes 1, 8 and 9: the active profile a cancel gives back
    QString m_fixtureOpenedOn; // mode 0: the day whose fixture the page shows, whatever day it is given
    // Sign-in: the team-season open when it came, and the profile's options then.
    QString m_openAtSignIn;
    QStringList m_optionsAtOpen;
    int m_busyTag = 1;
    bool m_showingPlayer = false; // the player's values are being put into the fields
    QString m_squadTeam;          // the team whose squad the tree holds
    QString m_unreadableTold;     // the rival shown last, when its file could not be read (and it was said)
    QString m_openedState;        // OpenedPageState() when the page was opened
    std::optional<TextTable::Contents> m_competitionsAtOpen; // the stored competition types, until "Aceptar"
    int m_competitionsTagAtOpen = 0;
    // Mode 0: the crests picked for the fixture's rivals (by name), the
    // page's own edits: kept by its "Aceptar", asked about at its close,
    // let go with it; no other save writes them before.
    QMap<QString, QString> m_fixtureCrests;
    // The picked crests put in the rivals' rows, to be written with them.
    void KeepFixtureCrests();
    QString m_replacedDay;        // the taken day the user agreed this fixture replaces
    bool m_leaving = false;       // the close's question is on screen or answered
    QSet<QString> m_editedTeams;  // rival page: the teams this dialog changed (new ones named)
};

// The address a team's web button opens: "www." (as http), "http://" and
// "https://" addresses; an empty URL for anything else.
QUrl TeamWebAddressUrl(const QString &address);

// The teams dialog while one is open (the table store's competition click fills its panel).
extern TFormSujetos *FormSujetos;
