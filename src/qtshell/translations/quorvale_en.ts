<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_TW">
<context>
    <name>Form1</name>
    <message>
        <source>檔案</source>
        <translation>File</translation>
    </message>
    <message>
        <source>開啟影像</source>
        <translation>Open image</translation>
    </message>
    <message>
        <source>儲存影像</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>結束程式</source>
        <translation>Exit program</translation>
    </message>
    <message>
        <source>儲存選取範圍</source>
        <translation>Save selection</translation>
    </message>
    <message>
        <source>錄製操作...</source>
        <translation>Record session...</translation>
    </message>
    <message>
        <source>停止錄製</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>執行腳本...</source>
        <translation>Run script...</translation>
    </message>
    <message>
        <source>動作</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>色彩反轉</source>
        <translation>Colour reverse</translation>
    </message>
    <message>
        <source>灰階化</source>
        <translation>Grayscale</translation>
    </message>
    <message>
        <source>重新呼叫</source>
        <translation>Recall</translation>
    </message>
    <message>
        <source>填滿膚色</source>
        <translation>Fill with skin colour</translation>
    </message>
    <message>
        <source>膚色分離</source>
        <translation>Skin-colour separation</translation>
    </message>
    <message>
        <source>以HSV為基準</source>
        <translation>Based on HSV</translation>
    </message>
    <message>
        <source>以YCbCr為基準</source>
        <translation>Based on YCbCr</translation>
    </message>
    <message>
        <source>邊緣偵測</source>
        <translation>Edge detection</translation>
    </message>
    <message>
        <source>Sobel 邊緣偵測</source>
        <translation>Sobel edge detection</translation>
    </message>
    <message>
        <source>二次處理</source>
        <translation>Second-stage processing</translation>
    </message>
    <message>
        <source>開啟Form2</source>
        <translation>Open composition window</translation>
    </message>
    <message>
        <source>貝茲曲線</source>
        <translation>Bezier curve</translation>
    </message>
    <message>
        <source>臉部結合髮型</source>
        <translation>Combine face with hair</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>取臉開檔</source>
        <translation>Open framed on the face</translation>
    </message>
    <message>
        <source>自動閥值</source>
        <translation>Auto threshold</translation>
    </message>
    <message>
        <source>自動種子</source>
        <translation>Auto seed</translation>
    </message>
    <message>
        <source>自動輪廓</source>
        <translation>Auto outline</translation>
    </message>
    <message>
        <source>自動五官</source>
        <translation>Auto parts</translation>
    </message>
    <message>
        <source>一鍵卡通</source>
        <translation>Cartoon in one step</translation>
    </message>
    <message>
        <source>編輯</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>復原</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>二值化閥值</source>
        <translation>Binarisation threshold</translation>
    </message>
    <message>
        <source>清除陣列</source>
        <translation>Clear arrays</translation>
    </message>
    <message>
        <source>連回原點</source>
        <translation>Connect back</translation>
    </message>
    <message>
        <source>原始圖檔載入區</source>
        <translation>Source picture loading area</translation>
    </message>
    <message>
        <source>臉部五官選取區域</source>
        <translation>Facial-feature selection area</translation>
    </message>
    <message>
        <source>臉部五官選取結果</source>
        <translation>Facial-feature selection result</translation>
    </message>
    <message>
        <source>手動二值化結果</source>
        <translation>Manual binarisation result</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>檔案</source>
        <translation>File</translation>
    </message>
    <message>
        <source>儲存影像</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>關閉此視窗</source>
        <translation>Close this window</translation>
    </message>
    <message>
        <source>眼睛</source>
        <translation>Eyes</translation>
    </message>
    <message>
        <source>眉毛</source>
        <translation>Eyebrows</translation>
    </message>
    <message>
        <source>嘴巴</source>
        <translation>Mouth</translation>
    </message>
    <message>
        <source>身體</source>
        <translation>Body</translation>
    </message>
    <message>
        <source>鼻子</source>
        <translation>Nose</translation>
    </message>
    <message>
        <source>前置結果</source>
        <translation>Preliminary result</translation>
    </message>
    <message>
        <source>卡通化結果</source>
        <translation>Cartoonised result</translation>
    </message>
</context>
<context>
    <name>Form3</name>
    <message>
        <source>眼睛圖庫</source>
        <translation>Eye gallery</translation>
    </message>
</context>
<context>
    <name>Form4</name>
    <message>
        <source>眉毛圖庫</source>
        <translation>Eyebrow gallery</translation>
    </message>
</context>
<context>
    <name>Form5</name>
    <message>
        <source>嘴巴圖庫</source>
        <translation>Mouth gallery</translation>
    </message>
</context>
<context>
    <name>Form6</name>
    <message>
        <source>身體圖庫</source>
        <translation>Body gallery</translation>
    </message>
</context>
<context>
    <name>qv::ViewMenu</name>
    <message>
        <source>檢視</source>
        <translation>View</translation>
    </message>
</context>
<context>
    <name>qv::RecentPhotos</name>
    <message>
        <source>最近的相片</source>
        <translation>Recent photos</translation>
    </message>
</context>
</TS>
